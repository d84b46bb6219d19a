// The shell's libraries are bound at run time from the system folder, and
// the common controls from the side-by-side store when the manifest asks for
// version 6 (a load by the system folder's path would bypass the store and
// give version 5). The common-controls cases run in a child process (a copy
// of this program), which has not loaded the library yet.
#include <windows.h>

#include "TestSupport.h"
#include "platform/win32/Win32ShellLibraries.h"

namespace {

using namespace qzt;

std::string SystemFolder() {
  char system[MAX_PATH];
  const UINT length = GetSystemDirectoryA(system, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::string(system, length) : std::string();
}

std::string ModulePath(HMODULE module) {
  char path[MAX_PATH];
  const DWORD length = module ? GetModuleFileNameA(module, path, MAX_PATH) : 0;
  return length ? std::string(path, length) : std::string("(not loaded)");
}

// What the programs' manifest asks of the common controls.
constexpr char kManifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
    "<assemblyIdentity type=\"win32\" name=\"QZ.Test\" version=\"1.0.0.0\" processorArchitecture=\"x86\"/>\r\n"
    "<dependency><dependentAssembly>\r\n"
    "<assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"\r\n"
    " processorArchitecture=\"x86\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>\r\n"
    "</dependentAssembly></dependency>\r\n"
    "</assembly>\r\n";

class ShellLibrariesTest : public SandboxTest {
 protected:
  // Runs this program as a child that loads the common controls as the
  // programs do (MODE "common-controls") or by the system folder's path
  // ("common-controls-by-path"); the loaded module's path, in lower case.
  std::string LoadInChild(const std::string& mode, const std::string& manifest) {
    const std::string report = Path(mode + ".txt");
    std::string command = "\"" + Config().exePath + "\" --child " + mode + " \"" + report + "\"";
    if (!manifest.empty()) command += " \"" + manifest + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
      ADD_FAILURE() << "cannot start " << command << " (error " << GetLastError() << ")";
      return {};
    }
    // Not a measurement: only a guard against a child that never ends.
    DWORD code = 0xFFFFFFFF;
    if (WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    else TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const std::string text = ReadBytes(report);
    EXPECT_EQ(code, 0u) << text;
    return Lower(text);
  }
};

TEST_F(ShellLibrariesTest, CommonControlsComeFromTheSideBySideStoreWhenTheManifestAsksForThem) {
  const std::string manifest = Path("program.manifest");
  WriteBytes(manifest, kManifest);
  const std::string programs = LoadInChild("common-controls", manifest);
  EXPECT_NE(programs.find("\\winsxs\\"), std::string::npos) << programs;
  EXPECT_NE(programs.find("common-controls"), std::string::npos) << programs;
  // The control: by the system folder's path the store is bypassed, and
  // version 5 would be the one loaded.
  EXPECT_EQ(LoadInChild("common-controls-by-path", manifest), Lower(SystemFolder() + "\\comctl32.dll"));
}

TEST_F(ShellLibrariesTest, CommonControlsComeFromTheSystemFolderWithoutTheManifest) {
  EXPECT_EQ(LoadInChild("common-controls", ""), Lower(SystemFolder() + "\\comctl32.dll"));
}

// Version 6 at work: a button made after the programs' load answers a
// message that only version 6 knows, and without the manifest it does not
// (the control). Wine shows no difference for a load by the system folder's
// path under the manifest: its one library serves both versions.
class ShellLibrariesDisplayTest : public ShellLibrariesTest {
 protected:
  void SetUp() override {
    ShellLibrariesTest::SetUp();
    ASSERT_TRUE(Config().display) << "needs a display";
  }
};

TEST_F(ShellLibrariesDisplayTest, ButtonsAreVersionSixUnderTheManifest) {
  const std::string manifest = Path("program.manifest");
  WriteBytes(manifest, kManifest);
  const std::string withManifest = LoadInChild("common-controls-button", manifest);
  EXPECT_NE(withManifest.find("\\winsxs\\"), std::string::npos) << withManifest;
  EXPECT_EQ(withManifest.substr(withManifest.find('|') + 1), "6") << withManifest;
  const std::string without = LoadInChild("common-controls-button", "");
  EXPECT_EQ(without, Lower(SystemFolder() + "\\comctl32.dll") + "|5");
}

TEST_F(ShellLibrariesTest, ShellAndComComeFromTheSystemFolder) {
  const qz::ShellFunctions* shell = qz::Shell();
  const qz::ComFunctions* com = qz::Com();
  ASSERT_NE(shell, nullptr);
  ASSERT_NE(com, nullptr);
  for (const char* name : {"shell32.dll", "ole32.dll"})
    EXPECT_EQ(Lower(ModulePath(GetModuleHandleA(name))), Lower(SystemFolder() + "\\" + name));
  // Bound once: the same table each time.
  EXPECT_EQ(qz::Shell(), shell);
  EXPECT_EQ(qz::Com(), com);
}

}  // namespace
