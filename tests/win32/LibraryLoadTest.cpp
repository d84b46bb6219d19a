// cabinet.dll comes from the system folder only: a DLL of that name in the
// current folder or beside the program is never loaded. Each case runs in a
// child process (a copy of this program), as the binding is made once per
// process.
#include <windows.h>

#include "TestSupport.h"

namespace {

using namespace qzt;

class LibraryLoadTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    const std::string exeFolder = Config().exePath.substr(0, Config().exePath.find_last_of('\\'));
    plant_ = exeFolder + "\\qzplant.dll";
    ASSERT_TRUE(FileExists(plant_)) << plant_ << " is built beside the test program";
    app_ = Folder("app");
    cwd_ = Folder("cwd");
    ASSERT_TRUE(CopyFileA(Config().exePath.c_str(), (app_ + "\\qzsetup-child.exe").c_str(), FALSE));
    for (const std::string& folder : {app_, cwd_})
      ASSERT_TRUE(CopyFileA(plant_.c_str(), (folder + "\\cabinet.dll").c_str(), FALSE)) << folder;
    char system[MAX_PATH];
    const UINT length = GetSystemDirectoryA(system, MAX_PATH);
    ASSERT_TRUE(length > 0 && length < MAX_PATH);
    systemCabinet_ = std::string(system) + "\\cabinet.dll";
  }

  // Runs the copy of this program in the "cwd" folder; its exit code.
  // Wine prefers its own built-in DLL to a file of the same name found by
  // the search, which Windows does not: the child is set to prefer files,
  // as Windows would, through Wine's per-program DLL overrides.
  DWORD RunChild(const std::string& arguments) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\qzsetup-child.exe\\DllOverrides", 0, nullptr,
                        0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
      ADD_FAILURE() << "cannot set the DLL overrides";
      return 0xFFFFFFFF;
    }
    static const char kNativeFirst[] = "native,builtin";
    RegSetValueExA(key, "cabinet", 0, REG_SZ, reinterpret_cast<const BYTE*>(kNativeFirst), sizeof kNativeFirst);
    RegCloseKey(key);
    std::string command = "\"" + app_ + "\\qzsetup-child.exe\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, cwd_.c_str(),
                                        &startup, &process);
    if (!started) {
      ADD_FAILURE() << "cannot start " << command << " (error " << GetLastError() << ")";
      return 0xFFFFFFFF;
    }
    // Not a measurement: only a guard against a child that never ends.
    const DWORD waited = WaitForSingleObject(process.hProcess, 120000);
    DWORD code = 0xFFFFFFFF;
    if (waited == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    else {
      ADD_FAILURE() << "the child did not end";
      TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
  }

  std::string plant_, app_, cwd_, systemCabinet_;
};

TEST_F(LibraryLoadTest, PlantedCabinetDllIsLoadedByAPlainSearch) {
  // The control: the planted DLL is one the loader would take, and its
  // marker shows it. Without it the tests below would prove nothing.
  const std::string report = Path("report.txt");
  EXPECT_EQ(RunChild("--child load-plain \"" + report + "\""), 0u) << ReadBytes(report);
  EXPECT_TRUE(FileExists(app_ + "\\cabinet.dll.loaded")) << "loaded: " << ReadBytes(report);
  EXPECT_EQ(Lower(ReadBytes(report)), Lower(app_ + "\\cabinet.dll"));
}

TEST_F(LibraryLoadTest, OnlyTheSystemCabinetDllIsLoaded) {
  // The reader's binding names the system folder by itself; the narrowed
  // search keeps any other load by name from the program's folder and the
  // current folder. Each is checked alone and both together.
  for (const char* mode : {"load-restricted", "extract-plain", "extract-restricted"}) {
    SCOPED_TRACE(mode);
    const std::string report = Path(std::string(mode) + ".txt");
    const std::string dest = Path(std::string(mode) + "-dest");
    EXPECT_EQ(RunChild(std::string("--child ") + mode + " \"" + report + "\" \"" + FixturePath("subdir-mszip.cab") +
                       "\" \"" + dest + "\""),
              0u)
        << ReadBytes(report);
    EXPECT_FALSE(FileExists(app_ + "\\cabinet.dll.loaded")) << "the DLL beside the program was loaded";
    EXPECT_FALSE(FileExists(cwd_ + "\\cabinet.dll.loaded")) << "the DLL in the current folder was loaded";
    EXPECT_EQ(Lower(ReadBytes(report)), Lower(systemCabinet_));
    if (std::string(mode).rfind("extract", 0) == 0) {
      EXPECT_EQ(ReadBytes(dest + "\\sub\\a.txt"), ReadBytes(FixturePath("src\\sub\\a.txt")));
    }
  }
}

}  // namespace
