// What the uninstaller refuses to remove, whatever a record says: hostile
// paths and Windows' own folders and registry keys.
#include "UninstallHarness.h"
#include "undo/PathSafety.h"
#include "undo/RegistrySafety.h"

namespace qz {
namespace {

// Checks IsPlainFullPath. A path passes only when it is fully qualified and has no part that
// Windows would rewrite or read another way. So these all read false: relative forms, "." and ".."
// parts, empty parts, a trailing dot or blank, a stream colon, a wildcard, a device or long-path
// prefix, a control character, and the empty string. A share must name both a server and a share:
// "\\server\share" passes, but "\\server" and "\\\share\x" do not.
TEST(UninstallSafety, APlainFullPathIsReadAsWritten) {
  // Each case pairs a path with whether IsPlainFullPath must accept it.
  struct Case {
    const char* path;
    bool plain;
  } cases[] = {
      {"C:\\Program Files\\Demo\\a.txt", true},
      {"c:/Program Files/Demo", true},
      {"C:\\Program Files\\Demo\\", true},
      {"\\\\server\\share\\Demo\\a.txt", true},
      {"\\\\server\\share", true},
      {"Demo\\a.txt", false},               // relative
      {"\\Program Files\\Demo", false},     // relative to the current drive
      {"C:Demo", false},                    // relative to the drive's current folder
      {"C:\\Program Files\\..\\Windows", false},
      {"C:\\Program Files\\Demo\\..", false},
      {"C:\\Program Files\\.\\Demo", false},
      {"C:\\Program Files\\\\Demo", false},  // an empty part
      {"C:\\Windows.", false},               // Windows drops the dot: C:\Windows
      {"C:\\Windows \\System32", false},     // and the blank
      {"C:\\Demo\\a.txt:stream", false},
      {"C:\\Demo\\*.txt", false},
      {"\\\\?\\C:\\Windows", false},
      {"\\\\.\\C:\\Windows", false},
      {"\\\\server", false},
      {"\\\\\\share\\x", false},
      {"C:\\Demo\\a\x01.txt", false},
      {"", false},
  };
  // Every case is checked even after one fails, and the path is printed with the failure so the
  // table shows which one broke.
  for (const Case& c : cases) EXPECT_EQ(IsPlainFullPath(c.path), c.plain) << c.path;
}

// The fixture gives the folder checks the harness's Windows folders and shell folders, with the
// 64-bit Program Files held only in the registry, which ProtectedFolders reads through p.files,
// p.system and p.registry.
class ProtectedFoldersTest : public test::UninstallTest {};

// These cases are refused: roots, the system folders in any case or with a trailing backslash,
// both Program Files folders, shell folders, and any folder above one. For example,
// C:\ProgramData\Microsoft lies above the common Programs folder. Every profile under C:\Users is
// refused, even C:\Users\Bob, whom the harness does not know, and so is any path IsPlainFullPath
// rejects. Folders below a protected one are allowed. C:\Windows Apps only starts with the name of
// C:\Windows and is not taken as lying below it.
TEST_F(ProtectedFoldersTest, RootsSystemAndShellFoldersProfilesAndWhatLiesAboveThemAreRefused) {
  // Built once, so every case is judged against the same folders and registry.
  const ProtectedFolders folders(p.files, p.system, p.registry);
  // Each case pairs a folder with whether RefusesFolder must refuse it.
  struct Case {
    const char* folder;
    bool refused;
  } cases[] = {
      {"C:\\", true},
      {"D:\\", true},
      {"c:", true},
      {"\\\\server\\share", true},
      {"\\\\server\\share\\", true},
      {"C:\\WINDOWS", true},
      {"c:\\windows\\", true},
      {"C:\\Windows\\System32", true},
      {"C:\\Windows\\SysWOW64", true},
      {"C:\\Program Files", true},           // the 64-bit one, from the registry
      {"C:\\PROGRAM FILES (X86)", true},
      {"C:\\Program Files (x86)\\Common Files", true},
      {"C:\\ProgramData", true},
      {"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs", true},
      {"C:\\ProgramData\\Microsoft", true},  // above a shell folder
      {"C:\\Users", true},                   // above the profiles
      {"C:\\Users\\Ann", true},
      {"C:\\Users\\Bob", true},              // another user's profile
      {"C:\\Users\\Public", true},
      {"C:\\Users\\Ann\\Desktop", true},
      {"C:\\Users\\Ann\\Documents", true},
      {"C:\\Users\\Ann\\AppData\\Local\\Temp", true},
      {"C:\\WINDOWS\\Fonts", true},
      {"C:\\Program Files\\..\\Windows", true},  // no plain path
      {"Demo", true},
      // An installation's own folders.
      {"C:\\Program Files\\Demo", false},
      {"C:\\Program Files (x86)\\Demo\\bin", false},
      {"C:\\Users\\Ann\\Desktop\\Demo", false},
      {"C:\\Users\\Ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Demo", false},
      {"D:\\Apps\\Demo", false},
      {"C:\\Windows Apps", false},
  };
  // The folder is printed with a failure so the case that broke is named.
  for (const Case& c : cases) EXPECT_EQ(folders.RefusesFolder(c.folder), c.refused) << c.folder;
}

// The fixture gives RefusesRegistryKey and RefusesRegistryValue the harness's p.system to read.
class RegistrySafetyTest : public test::UninstallTest {};

// An empty key or a lone backslash stands for the root itself. Case and a trailing or doubled
// backslash do not change the answer: "software\" reads as SOFTWARE. Windows' keys are refused,
// and so are the same keys under a profile SID in Users and the class and file-type keys, whether
// in ClassesRoot or under Software\Classes. Being refused is not inherited: an installation's
// subkey below a refused key is allowed, as Uninstall\Demo and Services\DemoService show.
TEST_F(RegistrySafetyTest, RootsKeysUnderThemAndWindowsOwnKeysAreRefused) {
  using R = RegistryRoot;
  // Each case pairs a root and key path with whether RefusesRegistryKey must refuse it.
  struct Case {
    RegistryRoot root;
    const char* key;
    bool refused;
  } cases[] = {
      {R::LocalMachine, "", true},
      {R::LocalMachine, "\\", true},
      {R::LocalMachine, "SOFTWARE", true},
      {R::LocalMachine, "software\\", true},
      {R::CurrentUser, "Software", true},
      {R::CurrentUser, "Environment", true},
      {R::LocalMachine, "SYSTEM", true},
      {R::LocalMachine, "SOFTWARE\\Microsoft", true},
      {R::LocalMachine, "Software\\Microsoft\\\\", true},
      {R::LocalMachine, "SOFTWARE\\Classes", true},
      {R::LocalMachine, "SOFTWARE\\Wow6432Node", true},
      {R::LocalMachine, "SOFTWARE\\Wow6432Node\\Microsoft", true},
      {R::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", true},
      {R::LocalMachine, "SOFTWARE\\WOW6432NODE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", true},
      {R::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", true},
      {R::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", true},
      {R::LocalMachine, "SOFTWARE\\Policies", true},
      {R::LocalMachine, "SYSTEM\\CurrentControlSet\\Control", true},
      {R::LocalMachine, "SYSTEM\\CurrentControlSet\\Services", true},
      {R::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Session Manager", true},
      {R::LocalMachine, "SYSTEM\\ControlSet001\\Control\\Session Manager\\Environment", true},
      {R::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application", true},
      {R::CurrentUser, "Control Panel\\Desktop", true},
      {R::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion", true},
      {R::Users, "S-1-5-21-1", true},
      {R::Users, "S-1-5-21-1\\Software", true},
      {R::Users, "S-1-5-21-1\\Software\\Microsoft", true},
      {R::ClassesRoot, "", true},
      {R::ClassesRoot, "CLSID", true},
      {R::ClassesRoot, "TypeLib", true},
      {R::ClassesRoot, "*", true},
      {R::ClassesRoot, ".exe", true},
      {R::ClassesRoot, "exefile\\shell\\open\\command", true},
      {R::ClassesRoot, "Directory\\shellex", true},
      {R::LocalMachine, "SOFTWARE\\Classes\\.exe", true},
      {R::CurrentUser, "Software\\Classes\\CLSID", true},
      // What installations make.
      {R::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo", false},
      {R::LocalMachine, "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo", false},
      {R::LocalMachine, "SOFTWARE\\Demo Company", false},
      {R::CurrentUser, "Software\\Demo Company\\Demo", false},
      {R::Users, "S-1-5-21-1\\Software\\Demo", false},
      {R::ClassesRoot, ".demo", false},
      {R::ClassesRoot, "demofile", false},
      {R::ClassesRoot, "CLSID\\{6A3C1B52-7E0D-4C7B-9D11-5A2F0E1C9B01}", false},
      {R::CurrentUser, "Software\\Classes\\.demo", false},
      {R::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\DemoService", false},
      {R::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Demo", false},
  };
  // The root is printed as a number through the cast, with the key, so a failure names its case.
  for (const Case& c : cases)
    EXPECT_EQ(RefusesRegistryKey(p.system, c.root, c.key), c.refused) << static_cast<int>(c.root) << " " << c.key;
}

}  // namespace
}  // namespace qz

namespace qz {
namespace {

// Values are judged by name within their key. Windows' own values are refused: Path, ComSpec and
// windir in the machine Environment, Shell and Userinit under Winlogon in both views, and the
// default value "" of a refused key. A value an installation adds to the same key, such as
// DEMO_HOME or Run's "Demo", is allowed. The same name can go either way: Path is refused in the
// machine Environment but allowed in the user's Environment and under a company key.
TEST_F(RegistrySafetyTest, WindowsOwnValuesAreRefusedAnInstallationsAreNot) {
  using R = RegistryRoot;
  // The machine-wide environment key, shared by the cases that test names inside it.
  const char* environment = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
  // Each case pairs a root, key and value name with whether RefusesRegistryValue must refuse it.
  struct Case {
    RegistryRoot root;
    const char* key;
    const char* value;
    bool refused;
  } cases[] = {
      {R::LocalMachine, environment, "Path", true},
      {R::LocalMachine, environment, "ComSpec", true},
      {R::LocalMachine, environment, "PATHEXT", true},
      {R::LocalMachine, environment, "windir", true},
      {R::LocalMachine, "SYSTEM\\ControlSet001\\Control\\Session Manager\\Environment", "TEMP", true},
      {R::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", "Shell", true},
      {R::LocalMachine, "SOFTWARE\\Wow6432Node\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", "Userinit", true},
      {R::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", true},
      {R::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows", "AppInit_DLLs", true},
      {R::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Session Manager", "BootExecute", true},
      {R::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\KnownDLLs", "kernel32", true},
      {R::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", "Personal", true},
      {R::Users, "S-1-5-21-1\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Desktop", true},
      {R::CurrentUser, "Environment", "TEMP", true},
      {R::ClassesRoot, ".txt", "", true},
      {R::ClassesRoot, "txtfile\\shell\\open\\command", "", true},
      {R::LocalMachine, "SOFTWARE\\Classes\\.exe", "", true},
      {R::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "", true},
      // What installations add, to Windows' keys too.
      {R::LocalMachine, environment, "DEMO_HOME", false},
      {R::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "Demo", false},
      {R::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Demo", false},
      {R::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", "DemoNotify", false},
      {R::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", "Demo (TrueType)", false},
      {R::CurrentUser, "Environment", "DEMO_USER", false},
      {R::CurrentUser, "Environment", "Path", false},
      {R::ClassesRoot, ".demo", "", false},
      {R::ClassesRoot, ".txt", "Demo_backup", false},
      {R::LocalMachine, "SOFTWARE\\Demo Company\\Demo", "", false},
      {R::LocalMachine, "SOFTWARE\\Demo Company\\Demo", "Path", false},
  };
  // The root, key and bracketed value name are printed so a failure with an empty value name can
  // still be read.
  for (const Case& c : cases)
    EXPECT_EQ(RefusesRegistryValue(p.system, c.root, c.key, c.value), c.refused)
        << static_cast<int>(c.root) << " " << c.key << " [" << c.value << "]";
}

// These keys must be refused as a whole. Among them are the qzsetup keys that the test's name ties
// to the seals, refused in both the 64-bit view and the Wow6432Node view.
TEST_F(RegistrySafetyTest, MoreOfWindowsOwnKeysAndTheSealsAreRefused) {
  using R = RegistryRoot;
  // Each root and key pair is checked on its own root, and the key is printed with a failure.
  for (const auto& [root, key] : std::initializer_list<std::pair<RegistryRoot, const char*>>{
           {R::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\KnownDLLs"},
           {R::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\SafeBoot\\Minimal"},
           {R::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options"},
           {R::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList"},
           {R::LocalMachine, "SOFTWARE\\Microsoft\\Windows Defender"},
           {R::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders"},
           {R::LocalMachine, "SOFTWARE\\qzsetup\\Records"},
           {R::LocalMachine, "SOFTWARE\\Wow6432Node\\qzsetup"},
       })
    EXPECT_TRUE(RefusesRegistryKey(p.system, root, key)) << key;
}

}  // namespace
}  // namespace qz
