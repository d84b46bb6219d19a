// A folder of the program's own under the temporary folder: made new,
// never through a name that exists, and with administrator rights an access
// list that lets only Administrators and SYSTEM write. Wine stores the
// list and reads it back but does not enforce it; Windows does.
#include <gtest/gtest.h>
#include <windows.h>

#include "ChildSupport.h"
#include "TestSupport.h"

namespace {

class PrivateFolderTest : public qzt::SandboxTest {
 protected:
  // CreatePrivateDirectory in a child with this process's (elevated) token,
  // or with the limited one.
  std::string MakeAs(bool elevated, const std::string& path) {
    return qzt::RunIdentifyChild(!elevated, "mkdir \"" + path + "\"", Path("report.txt"));
  }
};

TEST_F(PrivateFolderTest, ElevatedTheListLetsOnlyAdministratorsAndSystemWrite) {
  const std::string made = MakeAs(true, Path("QZTMP123"));
  ASSERT_EQ(made.substr(0, 2), "1|") << made;
  // Owned by Administrators, not inherited from the temporary folder, and
  // everyone signed in may only read and run.
  EXPECT_EQ(made.substr(2), "O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;AU)");
  // What is made inside inherits it.
  qzt::WriteBytes(Path("QZTMP123\\setup.ini"), "[Setup]");
  EXPECT_TRUE(qzt::FolderExists(Path("QZTMP123")));
}

TEST_F(PrivateFolderTest, WithoutAdministratorRightsItIsAnOrdinaryNewFolder) {
  const std::string made = MakeAs(false, Path("QZU00000001"));
  ASSERT_EQ(made.substr(0, 2), "1|") << made;
  EXPECT_EQ(made.find("D:P"), std::string::npos) << made << ": the list is inherited";
  qzt::WriteBytes(Path("QZU00000001\\QZUninstall.exe"), "MZ");
  EXPECT_EQ(qzt::ReadBytes(Path("QZU00000001\\QZUninstall.exe")), "MZ");
}

TEST_F(PrivateFolderTest, ANameThatExistsInAnyFormIsRefused) {
  Folder("folder");
  qzt::WriteBytes(Path("file"), "planted");
  // A junction to a folder elsewhere (a Unix link under Wine).
  const std::string target = Folder("elsewhere");
  using CreateLinkFn = BOOLEAN(WINAPI*)(LPCSTR, LPCSTR, DWORD);
  const auto createLink = reinterpret_cast<CreateLinkFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "CreateSymbolicLinkA")));
  const bool linked = createLink && createLink(Path("link").c_str(), target.c_str(), 1 /* a folder */) &&
                      qzt::FolderExists(Path("link"));
  for (const bool elevated : {true, false}) {
    for (const char* name : {"folder", "file", "link"}) {
      if (std::string(name) == "link" && !linked) continue;
      SCOPED_TRACE(std::string(name) + (elevated ? " elevated" : " plain"));
      EXPECT_EQ(MakeAs(elevated, Path(name)), "0|183") << "ERROR_ALREADY_EXISTS";
    }
  }
  EXPECT_EQ(qzt::ReadBytes(Path("file")), "planted");
  EXPECT_TRUE(qzt::ListTree(target).empty()) << "nothing made through the link";
  EXPECT_TRUE(linked) << "the link could not be made: its case went untested";
}

}  // namespace
