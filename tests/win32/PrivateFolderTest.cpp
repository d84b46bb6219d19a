// A folder of the program's own under the temporary folder: made new,
// never through a name that exists, and with administrator rights an access
// list that lets only Administrators and SYSTEM write. Windows keeps and
// enforces that list. The Wine 8.0 of these tests keeps no file's access
// list at all (it answers one made up from the Unix mode and accepts
// SetFileSecurity without effect), so here the list is checked as the
// system parses it and read back only where a probe shows it is kept.
#include <gtest/gtest.h>
#include <windows.h>

#include "AccessList.h"

#include "ChildSupport.h"
#include "TestSupport.h"

namespace {

constexpr const char* kExpected = "O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;AU)";

using qzt::AccessList;

class PrivateFolderTest : public qzt::SandboxTest {
 protected:
  // CreatePrivateDirectory in a child with this process's (elevated) token,
  // or with the limited one.
  std::string MakeAs(bool elevated, const std::string& path) {
    return qzt::RunIdentifyChild(!elevated, "mkdir \"" + path + "\"", Path("report.txt"));
  }
  // Whether this system keeps a folder's access list as it was set.
  bool KeepsAccessLists() {
    const std::string probe = Folder("probe");
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(kExpected, SDDL_REVISION_1, &descriptor, nullptr))
      return false;
    SetFileSecurityA(probe.c_str(), OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, descriptor);
    LocalFree(descriptor);
    return AccessList(probe) == kExpected;
  }
};

// The list handed to CreateDirectoryA, as the system reads it.
TEST_F(PrivateFolderTest, TheListLetsOnlyAdministratorsAndSystemWrite) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(qz::kPrivateFolderAccess, SDDL_REVISION_1,
                                                                   &descriptor, nullptr));
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
  EXPECT_TRUE(control & SE_DACL_PROTECTED) << "nothing inherited from the temporary folder";
  BOOL present = FALSE, defaulted = FALSE;
  PACL acl = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted));
  ASSERT_TRUE(present && acl);
  // Who may write: only the two full-control entries.
  ACL_SIZE_INFORMATION size{};
  ASSERT_TRUE(GetAclInformation(acl, &size, sizeof size, AclSizeInformation));
  ASSERT_EQ(size.AceCount, 3u);
  const DWORD write = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES | DELETE |
                      FILE_DELETE_CHILD | WRITE_DAC | WRITE_OWNER;
  std::vector<std::string> writers;
  for (DWORD i = 0; i < size.AceCount; ++i) {
    void* ace = nullptr;
    ASSERT_TRUE(GetAce(acl, i, &ace));
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
    ASSERT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_EQ(allowed->Header.AceFlags & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE),
              OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
    char* sid = nullptr;
    ASSERT_TRUE(ConvertSidToStringSidA(const_cast<DWORD*>(&allowed->SidStart), &sid));
    if (allowed->Mask & write) writers.push_back(sid);
    else EXPECT_EQ(std::string(sid), "S-1-5-11") << "authenticated users read and run";
    LocalFree(sid);
  }
  EXPECT_EQ(writers, (std::vector<std::string>{"S-1-5-32-544", "S-1-5-18"}));
  char* text = nullptr;
  ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorA(
      descriptor, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text, nullptr));
  EXPECT_EQ(std::string(text), kExpected);
  LocalFree(text);
  LocalFree(descriptor);
}

TEST_F(PrivateFolderTest, ElevatedTheFolderIsMadeWithThatList) {
  const std::string made = MakeAs(true, Path("QZTMP123"));
  ASSERT_EQ(made.substr(0, 2), "1|") << made;
  if (KeepsAccessLists()) {
    EXPECT_EQ(made.substr(2), kExpected);
  } else {
    std::printf("note: this system keeps no access list of a file (Wine): read back %s\n", made.c_str() + 2);
  }
  qzt::WriteBytes(Path("QZTMP123\\setup.ini"), "[Setup]");
  EXPECT_EQ(qzt::ReadBytes(Path("QZTMP123\\setup.ini")), "[Setup]");
}

TEST_F(PrivateFolderTest, WithoutAdministratorRightsItIsAnOrdinaryNewFolder) {
  const std::string made = MakeAs(false, Path("QZU00000001"));
  ASSERT_EQ(made.substr(0, 2), "1|") << made;
  EXPECT_EQ(made.find("D:P"), std::string::npos) << made << ": the list is inherited";
  qzt::WriteBytes(Path("QZU00000001\\QZUninstall.exe"), "MZ");
  EXPECT_EQ(qzt::ReadBytes(Path("QZU00000001\\QZUninstall.exe")), "MZ");
}

// (A link at the name cannot be made from inside this Wine, whose
// CreateSymbolicLinkA does nothing; the end-to-end tests plant Unix links.)
TEST_F(PrivateFolderTest, ANameThatExistsIsRefused) {
  Folder("folder");
  qzt::WriteBytes(Path("folder\\mine.txt"), "mine");
  qzt::WriteBytes(Path("file"), "planted");
  for (const bool elevated : {true, false}) {
    for (const char* name : {"folder", "file"}) {
      SCOPED_TRACE(std::string(name) + (elevated ? " elevated" : " plain"));
      EXPECT_EQ(MakeAs(elevated, Path(name)), "0|183") << "ERROR_ALREADY_EXISTS";
    }
  }
  EXPECT_EQ(qzt::ReadBytes(Path("file")), "planted");
  EXPECT_EQ(qzt::ReadBytes(Path("folder\\mine.txt")), "mine");
}

}  // namespace
