// Undoing each section of the record over the doubles: the order, each
// entry kind, what is kept and what is refused.
#include "UninstallHarness.h"
#include "actions/EnvironmentVariable.h"
#include "doubles/RunHarness.h"

namespace qz {
namespace {

constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;
constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;
const std::string kDir = test::kDemoDir;

class UninstallUndoTest : public test::UninstallTest {
 protected:
  std::string Environment(const std::string& name) {
    const std::optional<RegistryValue> value = p.registry.Get(kMachine, kEnvironmentKey, name);
    return value ? AsString(*value).value_or("<not text>") : "<missing>";
  }
};

// An installation that used every kind of entry, recorded as the setup
// program records it.
class InstalledDemoTest : public UninstallUndoTest {
 protected:
  void SetUp() override {
    for (const char* file : {"\\demo.exe", "\\server.dll", "\\demo.tlb", "\\demo.ttf", "\\demo.scr", "\\wall.bmp",
                             "\\settings.ini", "\\docs\\readme.txt"})
      p.files.AddFile(kDir + file, "bytes");
    p.files.AddFile(kDir + "\\settings.ini", "[Paths]\r\nHome=C:\\Program Files\\Demo\r\nKeep=1\r\n");
    const std::string group = "C:\\Users\\Ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Demo";
    p.files.AddFile(group + "\\Demo.lnk", "link");
    p.registry.Set(kMachine, "SOFTWARE\\Demo Company\\Demo", "Path", kDir);
    p.registry.Set(kMachine, "SOFTWARE\\Demo Company\\Demo", "Version", "1.0");
    p.registry.Set(kMachine, "SOFTWARE\\Demo Company\\Demo\\Sub", "x", "y");
    p.registry.Set(kUser, "Software\\Shared", "DemoSetting", "1");
    p.registry.Set(kUser, "Software\\Shared", "Other", "kept");
    p.registry.Set(RegistryRoot::ClassesRoot, ".demo", "", "demofile");
    p.registry.Set(RegistryRoot::ClassesRoot, "demofile\\shell\\open\\command", "", "\"demo.exe\" \"%1\"");
    p.registry.Set(kMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo", "DisplayName", "Demo 1.0");
    p.registry.SetValue(kMachine, kEnvironmentKey, "Path", StringValue("%SystemRoot%;" + kDir, reg_type::kExpandString));
    p.registry.Set(kMachine, kEnvironmentKey, "DEMO_HOME", kDir);
    p.registration.fonts.push_back(kDir + "\\demo.ttf");
    p.registry.Set(kUser, "Control Panel\\Desktop", "Wallpaper", kDir + "\\wall.bmp");
    p.registry.Set(kUser, "Control Panel\\Desktop", "SCRNSAVE.EXE", kDir + "\\demo.scr");
    Record(test::RecordHead("ProgramGroupDir=" + group + "\r\n") +
           test::ListSection("Files", {test::kDemoRecord, kDir + "\\demo.exe", kDir + "\\server.dll",
                                       kDir + "\\demo.tlb", kDir + "\\demo.ttf", kDir + "\\demo.scr",
                                       kDir + "\\wall.bmp", kDir + "\\docs\\readme.txt", kDir + "\\Uninstall.exe",
                                       group + "\\Demo.lnk", kDir + "\\settings.ini"}) +
           test::ListSection("Folders", {kDir, kDir + "\\docs", group}) +
           test::ListSection("RegistryKeys", {"HKEY_LOCAL_MACHINE*?SOFTWARE\\Demo Company\\Demo",
                                              "HKEY_CLASSES_ROOT*?.demo", "HKEY_CLASSES_ROOT*?demofile",
                                              "HKEY_LOCAL_MACHINE*?SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo"}) +
           test::ListSection("RegistryValues", {"HKEY_LOCAL_MACHINE*?SOFTWARE\\Demo Company\\Demo*?Path",
                                                "HKEY_CURRENT_USER*?Software\\Shared*?DemoSetting"}) +
           test::ListSection("INIValues", {kDir + "\\settings.ini*?Paths*?Home"}) +
           test::ListSection("Environment", {"UPath*?" + kDir, "DDEMO_HOME"}) +
           test::ListSection("Fonts", {kDir + "\\demo.ttf"}) + test::ListSection("ActiveX", {kDir + "\\server.dll"}) +
           test::ListSection("TypeLibrary", {kDir + "\\demo.tlb"}) +
           test::ListSection("ScreenSaver", {kDir + "\\demo.scr"}) +
           test::ListSection("Wallpaper", {kDir + "\\wall.bmp"}) +
           test::ListSection("ExecBeforeUninstall", {kDir + "\\demo.exe*?/cleanup*?Hide*?Yes"}) +
           test::ListSection("ExecAfterUninstall", {"C:\\Tools\\after.exe*?/done*?Normal*?Yes"}));
  }
};

TEST_F(InstalledDemoTest, EverythingTheRecordListsIsUndoneInAnOrderThatLetsEachStepWork) {
  bool beforeSawEverything = false, afterSawNothing = false;
  p.process.onStart = [&](const std::string& line) {
    if (line.find("/cleanup") != std::string::npos)
      beforeSawEverything = p.files.FileExists(kDir + "\\demo.exe") && p.files.FileExists(kDir + "\\server.dll") &&
                            p.registry.Has(kMachine, "SOFTWARE\\Demo Company\\Demo") && p.registration.unregistered.empty();
    if (line.find("/done") != std::string::npos)
      afterSawNothing = !p.files.DirectoryExists(kDir + "\\docs") && !p.registry.Has(RegistryRoot::ClassesRoot, ".demo");
    return true;
  };
  EXPECT_EQ(Uninstall(), exit_code::kCompleted);
  EXPECT_TRUE(beforeSawEverything) << "ExecBeforeUninstall runs before anything is undone";
  EXPECT_TRUE(afterSawNothing) << "ExecAfterUninstall runs after everything";
  ASSERT_EQ(p.process.started.size(), 3u) << "the two commands, then the helper";
  EXPECT_EQ(p.process.started[0].commandLine, "\"" + kDir + "\\demo.exe\" /cleanup");
  EXPECT_EQ(p.process.started[0].show, show_window::kHide);
  EXPECT_EQ(p.process.started[1].commandLine, "\"C:\\Tools\\after.exe\" /done");

  // The libraries were unregistered while their files existed.
  EXPECT_EQ(p.registration.unregistered, std::vector<std::string>{kDir + "\\server.dll"});
  EXPECT_EQ(p.registration.typeLibrariesRemoved, std::vector<std::string>{kDir + "\\demo.tlb"});
  EXPECT_EQ(p.registration.fontsRemoved, std::vector<std::string>{kDir + "\\demo.ttf"});
  EXPECT_EQ(p.registration.fontBroadcasts, 1);
  EXPECT_EQ(p.registration.wallpapersSet, std::vector<std::string>{""});
  EXPECT_EQ(p.registry.Get(kUser, "Control Panel\\Desktop", "SCRNSAVE.EXE"), std::nullopt);
  EXPECT_EQ(p.registration.settingChanges, std::vector<std::string>{"Environment"});
  EXPECT_EQ(Environment("Path"), "%SystemRoot%");
  EXPECT_EQ(p.registry.Get(kMachine, kEnvironmentKey, "Path")->type, reg_type::kExpandString);
  EXPECT_EQ(Environment("DEMO_HOME"), "<missing>");

  // Registry: the recorded keys with their sub-keys, never their parents;
  // the recorded values only.
  EXPECT_FALSE(p.registry.Has(kMachine, "SOFTWARE\\Demo Company\\Demo"));
  EXPECT_FALSE(p.registry.Has(kMachine, "SOFTWARE\\Demo Company\\Demo\\Sub"));
  EXPECT_TRUE(p.registry.Has(kMachine, "SOFTWARE\\Demo Company"));
  EXPECT_FALSE(p.registry.Has(RegistryRoot::ClassesRoot, "demofile"));
  EXPECT_FALSE(p.registry.Has(kMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo"));
  EXPECT_TRUE(p.registry.Has(kMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));
  EXPECT_EQ(p.registry.Get(kUser, "Software\\Shared", "DemoSetting"), std::nullopt);
  EXPECT_TRUE(p.registry.Get(kUser, "Software\\Shared", "Other").has_value());

  // Files and folders: all gone but the original program and the folder
  // that holds it, which the helper removes once the original has ended.
  EXPECT_EQ(Below(kDir), Lower({kDir, test::kDemoProgram}));
  EXPECT_FALSE(p.files.DirectoryExists("C:\\Users\\Ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Demo"));
  EXPECT_TRUE(p.files.DirectoryExists("C:\\Users\\Ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"));
  const test::FakeProcess::Started& helper = p.process.started[2];
  EXPECT_FALSE(helper.waited);
  EXPECT_TRUE(helper.inheriting) << "the helper inherits the handle to the original";
  EXPECT_EQ(helper.commandLine,
            "\"" + p.process.programPath + "\" \"/original=" + test::kDemoProgram + "\" /pid=77 /handle=680 /helper");
  EXPECT_TRUE(p.files.deletesAtRestart.empty());
  EXPECT_TRUE(p.dialogs.shown.empty()) << "silent";
}

TEST_F(InstalledDemoTest, AFileInUseIsRemovedAtRestartAndTheUserIsAsked) {
  p.files.Open(kDir + "\\server.dll", OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting, 0});
  p.dialogs.answers = {mb::kIdYes, mb::kIdOk, mb::kIdYes};
  p.system.restartAccepted = true;
  EXPECT_EQ(Uninstall(false), exit_code::kCompleted) << "a removal waiting for the restart is done";
  // The helper would not outlive the restart: what it would remove goes at
  // the restart too, the files before their folder.
  EXPECT_EQ(p.files.deletesAtRestart,
            (std::vector<std::string>{kDir + "\\server.dll", test::kDemoProgram, kDir}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Remove Demo?", "Demo was removed.", "Restart now?"}));
  EXPECT_EQ(p.system.restartRequests, 1);
}

TEST_F(InstalledDemoTest, AFileThatCanBeNeitherRemovedNorMarkedIsPassedOverAndToldOnce) {
  p.files.Open(kDir + "\\server.dll", OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting, 0});
  p.files.Open(kDir + "\\demo.exe", OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting, 0});
  p.files.restartDeletesAllowed = false;
  p.dialogs.answers = {mb::kIdYes};
  EXPECT_EQ(Uninstall(false), exit_code::kCompletedWithErrors);
  ASSERT_EQ(p.dialogs.shown.size(), 2u);
  EXPECT_EQ(p.dialogs.shown[1].text, "These items could not be removed:\r\n\r\n" + kDir + "\\server.dll\r\n" + kDir +
                                         "\\demo.exe");
  EXPECT_EQ(p.dialogs.shown[1].flags, mb::kOk | mb::kIconWarning);
  EXPECT_FALSE(p.files.FileExists(kDir + "\\settings.ini")) << "the rest goes on";
  EXPECT_FALSE(p.registry.Has(kMachine, "SOFTWARE\\Demo Company\\Demo"));
}

TEST_F(UninstallUndoTest, EnvironmentEntries) {
  const std::uint32_t sz = reg_type::kString, expand = reg_type::kExpandString;
  struct Case {
    const char* what;
    std::optional<std::string> before;  // the variable when the uninstaller runs
    std::uint32_t type;
    std::string entry;
    std::string after;
    std::uint32_t afterType = 0;  // 0: the type before
  } cases[] = {
      {"U appended", "C:\\A;C:\\Demo", sz, "UTools*?C:\\Demo", "C:\\A"},
      {"U prepended", "C:\\Demo;C:\\A", sz, "UTools*?C:\\Demo", "C:\\A"},
      {"U, the user added after it", "C:\\A;C:\\Demo;C:\\B", sz, "UTools*?C:\\Demo", "C:\\A;C:\\B"},
      {"U, expandable", "%SystemRoot%;C:\\Demo", expand, "UTools*?C:\\Demo", "%SystemRoot%"},
      {"U, the whole value", "C:\\Demo", sz, "UTools*?C:\\Demo", ""},
      {"U of several parts", "C:\\A;C:\\D1;C:\\D2", sz, "UTools*?C:\\D1;C:\\D2", "C:\\A"},
      {"U, the user took it out", "C:\\A;C:\\B", sz, "UTools*?C:\\Demo", "C:\\A;C:\\B"},
      {"U, only a longer item", "C:\\A;C:\\Demo2", sz, "UTools*?C:\\Demo", "C:\\A;C:\\Demo2"},
      {"U, the user deleted the variable", std::nullopt, sz, "UTools*?C:\\Demo", "<missing>"},
      {"U appended to an empty variable", ";C:\\Demo", sz, "UTools*?C:\\Demo", ""},
      // A prepend is recorded with the separator after the part: it is
      // taken from the front, where it was added.
      {"U prepended, also at the end", "C:\\Demo;C:\\A;C:\\Demo", sz, "UTools*?C:\\Demo;", "C:\\A;C:\\Demo"},
      {"U prepended to an empty variable", "C:\\Demo;", sz, "UTools*?C:\\Demo;", ""},
      {"U prepended, the user prepended since", "C:\\B;C:\\Demo;C:\\A;C:\\Demo", sz, "UTools*?C:\\Demo;",
       "C:\\B;C:\\A;C:\\Demo"},
      {"U prepended, only a longer item", "XC:\\Demo;C:\\A", sz, "UTools*?C:\\Demo;", "XC:\\Demo;C:\\A"},
      {"U of an earlier record, a text ending in ;", "C:\\A;C:\\X;", sz, "UTools*?C:\\X;", "C:\\A"},
      {"W restores", "C:\\New", sz, "WTools*?C:\\Old", "C:\\Old"},
      {"W, expandable", "%WINDIR%\\new", expand, "WTools*?%WINDIR%\\old", "%WINDIR%\\old"},
      {"W, deleted since", std::nullopt, sz, "WTools*?C:\\Old", "C:\\Old"},
      // An expandable string overwritten ("E") comes back expandable, also
      // without a reference in it and over a plain string written since.
      {"E restores an expandable string", "C:\\New", sz, "ETools*?C:\\Old", "C:\\Old", expand},
      {"E, deleted since", std::nullopt, sz, "ETools*?C:\\Old", "C:\\Old", expand},
      {"E, expandable since", "%WINDIR%\\new", expand, "ETools*?%WINDIR%\\old", "%WINDIR%\\old"},
      // A "W" of an earlier record is read as it always was.
      {"W with a reference, deleted since", std::nullopt, sz, "WTools*?%WINDIR%\\old", "%WINDIR%\\old", expand},
      {"D", "C:\\Demo", sz, "DTools", "<missing>"},
      {"D, gone already", std::nullopt, sz, "DTools", "<missing>"},
  };
  for (const Case& c : cases) {
    p.registry.DeleteValue(kMachine, kEnvironmentKey, "Tools");
    p.registry.MakeKey(kMachine, kEnvironmentKey);
    if (c.before) p.registry.SetValue(kMachine, kEnvironmentKey, "Tools", StringValue(*c.before, c.type));
    p.files.AddFile(test::kDemoProgram, "MZ");
    Record(test::RecordHead() + test::ListSection("Environment", {c.entry}));
    EXPECT_EQ(Uninstall(), exit_code::kCompleted) << c.what;
    EXPECT_EQ(Environment("Tools"), c.after) << c.what;
    if (c.after != "<missing>") {
      EXPECT_EQ(p.registry.Get(kMachine, kEnvironmentKey, "Tools")->type, c.afterType ? c.afterType : c.type) << c.what;
    }
  }
}

// Installed by the run and removed by the uninstaller over the same
// doubles: each variable is back as it was, its text and its type.
TEST(EnvironmentRoundTrip, EachVariableComesBackWithItsTextAndType) {
  const std::uint32_t sz = reg_type::kString, expand = reg_type::kExpandString;
  struct Case {
    const char* name;
    std::string before;
    std::uint32_t type;
    std::string lines;  // of [Environments]
  } cases[] = {
      {"DEMO_LIBS", "", sz, "0=DEMO_LIBS*?C:\\Demo\\bin*?Append*?Yes\r\n"},
      {"DEMO_PATH", "C:\\A", expand,
       "0=DEMO_PATH*?C:\\New*?Overwrite*?Yes\r\n1=DEMO_PATH*?*?Remove*?Yes\r\n"
       "2=DEMO_PATH*?C:\\Demo\\bin*?Append*?Yes\r\n"},
      {"Path", "C:\\WINDOWS;C:\\Demo\\bin", sz, "0=Path*?C:\\Demo\\bin*?Prepend*?Yes\r\n"},
      {"DEMO_BOTH", "C:\\Demo", sz, "0=DEMO_BOTH*?C:\\Demo*?Append*?Yes\r\n1=DEMO_BOTH*?C:\\Demo*?Prepend*?Yes\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RunHarness h;
    h.p.registry.SetValue(kMachine, kEnvironmentKey, c.name, StringValue(c.before, c.type));
    h.Package({{"<InstallDir>\\a.txt", "a"}}, "Uninstall=1\r\n", "[Environments]\r\n" + c.lines);
    ASSERT_TRUE(h.Run());
    EXPECT_FALSE(h.state.InstallErrors);
    h.p.files.AddFile(kDir + "\\Uninstall.exe", "MZ");
    UninstallServices services{h.p.files,     h.p.process,  h.p.dialogs,      h.p.pump, h.p.shell,
                               h.p.profile,   h.p.registry, h.p.system,       h.p.processes,
                               h.p.security,  h.p.registration, h.p.log,      h.p.digest, h.p.process};
    EXPECT_EQ(qz::Uninstall(services, kDir + "\\Uninstall.exe", test::kOriginalId, true), exit_code::kCompleted);
    const std::optional<RegistryValue> after = h.p.registry.Get(kMachine, kEnvironmentKey, c.name);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(AsString(*after).value_or("<not text>"), c.before);
    EXPECT_EQ(after->type, c.type);
  }
}

TEST_F(UninstallUndoTest, WindowsOwnVariablesAreNeverDeleted) {
  p.registry.Set(kMachine, kEnvironmentKey, "Path", "C:\\WINDOWS");
  p.registry.Set(kMachine, kEnvironmentKey, "ComSpec", "C:\\WINDOWS\\system32\\cmd.exe");
  Record(test::RecordHead() + test::ListSection("Environment", {"DPath", "Dcomspec"}));
  EXPECT_EQ(Uninstall(), exit_code::kCompletedWithErrors);
  EXPECT_EQ(Environment("Path"), "C:\\WINDOWS");
  EXPECT_EQ(Environment("ComSpec"), "C:\\WINDOWS\\system32\\cmd.exe");
}

// Of Windows' own variables a record may only take out what an
// installation appended: its folders from Path, its extensions from
// PATHEXT. Each row: the variable's value before, the entry, the value after.
TEST_F(UninstallUndoTest, WindowsOwnVariablesLoseOnlyWhatAnInstallationAppended) {
  struct Case {
    const char* name;
    std::string before;
    std::string entry;
    std::string after;  // equal to before: refused, exit code 3
  } cases[] = {
      {"Path", "C:\\WINDOWS\\system32;C:\\WINDOWS;" + kDir + "\\bin", "UPath*?" + kDir + "\\bin",
       "C:\\WINDOWS\\system32;C:\\WINDOWS"},
      {"PATH", kDir + "\\bin;C:\\WINDOWS", "UPATH*?" + kDir + "\\bin", "C:\\WINDOWS"},
      {"PATHEXT", ".COM;.EXE;.DEMO", "UPATHEXT*?.DEMO", ".COM;.EXE"},
      {"Path", kDir + "\\bin;C:\\WINDOWS;" + kDir + "\\bin", "UPath*?" + kDir + "\\bin;", "C:\\WINDOWS;" + kDir + "\\bin"},
      {"Path", "C:\\WINDOWS\\system32;C:\\WINDOWS", "UPath*?C:\\WINDOWS\\system32", "C:\\WINDOWS\\system32;C:\\WINDOWS"},
      {"Path", "C:\\WINDOWS\\system32;C:\\WINDOWS", "UPath*?C:\\WINDOWS", "C:\\WINDOWS\\system32;C:\\WINDOWS"},
      {"Path", "%SystemRoot%\\system32;C:\\A", "UPath*?%SystemRoot%\\system32", "%SystemRoot%\\system32;C:\\A"},
      {"Path", "C:\\A;" + kDir, "UPath*?" + kDir + ";C:\\WINDOWS", "C:\\A;" + kDir},
      {"Path", "C:\\WINDOWS", "WPath*?C:\\Users\\Ann\\AppData\\Local\\Temp", "C:\\WINDOWS"},
      {"PATHEXT", ".COM;.EXE;.BAT", "UPATHEXT*?.EXE", ".COM;.EXE;.BAT"},
      {"PATHEXT", ".COM;.EXE", "WPATHEXT*?.EVIL", ".COM;.EXE"},
      {"ComSpec", "C:\\WINDOWS\\system32\\cmd.exe", "WComSpec*?C:\\Users\\Ann\\evil.exe",
       "C:\\WINDOWS\\system32\\cmd.exe"},
      {"windir", "C:\\WINDOWS;x", "Uwindir*?x", "C:\\WINDOWS;x"},
  };
  for (const Case& c : cases) {
    p.registry.Set(kMachine, kEnvironmentKey, c.name, c.before);
    p.files.AddFile(test::kDemoProgram, "MZ");
    Record(test::RecordHead() + test::ListSection("Environment", {c.entry}));
    const bool refused = c.after == c.before;
    EXPECT_EQ(Uninstall(), refused ? exit_code::kCompletedWithErrors : exit_code::kCompleted) << c.entry;
    EXPECT_EQ(Environment(c.name), c.after) << c.entry;
  }
}

TEST_F(UninstallUndoTest, WindowsOwnRegistryValuesAreNeverDeleted) {
  const char* winlogon = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
  p.registry.Set(kMachine, kEnvironmentKey, "ComSpec", "C:\\WINDOWS\\system32\\cmd.exe");
  p.registry.Set(kMachine, winlogon, "Shell", "explorer.exe");
  p.registry.Set(kMachine, winlogon, "DemoNotify", "1");
  p.registry.Set(RegistryRoot::ClassesRoot, ".txt", "", "txtfile");
  Record(test::RecordHead() +
         test::ListSection("RegistryValues", {"HKEY_LOCAL_MACHINE*?" + std::string(kEnvironmentKey) + "*?ComSpec",
                                              "HKEY_LOCAL_MACHINE*?" + std::string(winlogon) + "*?Shell",
                                              "HKEY_LOCAL_MACHINE*?" + std::string(winlogon) + "*?DemoNotify",
                                              "HKEY_CLASSES_ROOT*?.txt*?"}));
  EXPECT_EQ(Uninstall(), exit_code::kCompletedWithErrors);
  EXPECT_EQ(Environment("ComSpec"), "C:\\WINDOWS\\system32\\cmd.exe");
  EXPECT_TRUE(p.registry.Get(kMachine, winlogon, "Shell").has_value());
  EXPECT_TRUE(p.registry.Get(RegistryRoot::ClassesRoot, ".txt", "").has_value());
  EXPECT_FALSE(p.registry.Get(kMachine, winlogon, "DemoNotify").has_value()) << "the installation's own value goes";
}

TEST_F(UninstallUndoTest, AListLongerThanTheFirstKeyBufferIsReadWhole) {
  // 5,000 files: their keys take about 24,000 bytes to list.
  std::vector<std::string> files;
  for (int i = 0; i < 5000; ++i) {
    files.push_back(kDir + "\\data\\file" + std::to_string(i) + ".bin");
    p.files.AddFile(files.back(), "x");
  }
  Record(test::RecordHead() + test::ListSection("Files", files) + test::ListSection("Folders", {kDir + "\\data"}));
  EXPECT_EQ(Uninstall(), exit_code::kCompleted);
  EXPECT_FALSE(p.files.DirectoryExists(kDir + "\\data"));
}

TEST_F(UninstallUndoTest, TwoInstallationsMergedAreUndoneTheSecondFirst) {
  // The first installation overwrote Tools (C:\Old), the second overwrote
  // it again; each registered a library.
  p.registry.Set(kMachine, kEnvironmentKey, "Tools", "C:\\Second");
  p.files.AddFile(kDir + "\\one.dll", "1");
  p.files.AddFile(kDir + "\\two.dll", "2");
  Record(test::RecordHead() + test::ListSection("Environment", {"WTools*?C:\\Old", "WTools*?C:\\First"}) +
         test::ListSection("ActiveX", {kDir + "\\one.dll", kDir + "\\two.dll"}) +
         test::ListSection("Files", {kDir + "\\one.dll", kDir + "\\two.dll"}));
  EXPECT_EQ(Uninstall(), exit_code::kCompleted);
  EXPECT_EQ(Environment("Tools"), "C:\\Old");
  EXPECT_EQ(p.registration.unregistered, (std::vector<std::string>{kDir + "\\two.dll", kDir + "\\one.dll"}));
}

TEST_F(UninstallUndoTest, RegistryKeysGoDeepestFirstEachWithItsSubKeys) {
  p.registry.Set(kUser, "Software\\Demo\\A\\B\\C", "v", "1");
  p.registry.Set(kUser, "Software\\Demo\\Other", "v", "1");
  // Recorded outermost first, as the run records them, and a key the
  // package kept ("No") that lies inside a removed one.
  Record(test::RecordHead() +
         test::ListSection("RegistryKeys", {"HKEY_CURRENT_USER*?Software\\Demo\\A", "HKEY_CURRENT_USER*?Software\\Demo\\A\\B\\"}));
  EXPECT_EQ(Uninstall(), exit_code::kCompleted);
  EXPECT_FALSE(p.registry.Has(kUser, "Software\\Demo\\A"));
  EXPECT_TRUE(p.registry.Has(kUser, "Software\\Demo\\Other"));
}

TEST_F(UninstallUndoTest, ARootTextThatIsNoRootNameMeansTheCurrentUserAsWhenItWasWritten) {
  p.registry.Set(kUser, "Software\\Demo", "v", "1");
  p.registry.Set(kMachine, "Software\\Demo", "v", "1");
  Record(test::RecordHead() + test::ListSection("RegistryValues", {"HKLM*?Software\\Demo*?v"}));
  EXPECT_EQ(Uninstall(), exit_code::kCompleted);
  EXPECT_EQ(p.registry.Get(kUser, "Software\\Demo", "v"), std::nullopt);
  EXPECT_TRUE(p.registry.Get(kMachine, "Software\\Demo", "v").has_value());
}

TEST_F(UninstallUndoTest, AnIniValueGoesItsSectionAndTheFileStay) {
  p.files.AddFile("C:\\WINDOWS\\demo.ini", "[Main]\r\nVersion=1.0\r\nOwn=x\r\n");
  Record(test::RecordHead() + test::ListSection("INIValues", {"C:\\WINDOWS\\demo.ini*?Main*?Version",
                                                             "C:\\WINDOWS\\gone.ini*?Main*?Version"}));
  EXPECT_EQ(Uninstall(), exit_code::kCompleted);
  EXPECT_EQ(p.files.Data("C:\\WINDOWS\\demo.ini"), "[Main]\r\nOwn=x\r\n");
  EXPECT_FALSE(p.files.FileExists("C:\\WINDOWS\\gone.ini")) << "a missing file is not made";
}

TEST_F(UninstallUndoTest, TheScreenSaverAndTheWallpaperAreTakenBackOnlyWhenTheyAreStillOurs) {
  p.files.AddFile(kDir + "\\demo.scr", "scr");
  p.files.AddFile(kDir + "\\wall.bmp", "BM");
  p.registry.Set(kUser, "Control Panel\\Desktop", "SCRNSAVE.EXE", "C:\\WINDOWS\\system32\\other.scr");
  p.registry.Set(kUser, "Control Panel\\Desktop", "Wallpaper", "C:\\Users\\Ann\\Pictures\\holiday.bmp");
  Record(test::RecordHead() + test::ListSection("ScreenSaver", {kDir + "\\demo.scr"}) +
         test::ListSection("Wallpaper", {kDir + "\\wall.bmp"}));
  EXPECT_EQ(Uninstall(), exit_code::kCompleted);
  EXPECT_EQ(p.registry.ReadString(kUser, "Control Panel\\Desktop", "SCRNSAVE.EXE"), "C:\\WINDOWS\\system32\\other.scr");
  EXPECT_TRUE(p.registration.wallpapersSet.empty());
}

TEST_F(UninstallUndoTest, AFontsRegistryValueThatNamesTheFileGoesWithIt) {
  const char* fonts = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
  p.files.AddFile(kDir + "\\demo.ttf", "font");
  p.registry.Set(kMachine, fonts, "Demo (TrueType)", "c:\\program files\\demo\\DEMO.TTF");
  p.registry.Set(kMachine, fonts, "Arial (TrueType)", "arial.ttf");
  Record(test::RecordHead() + test::ListSection("Fonts", {kDir + "\\demo.ttf"}));
  EXPECT_EQ(Uninstall(), exit_code::kCompleted);
  EXPECT_EQ(p.registry.Get(kMachine, fonts, "Demo (TrueType)"), std::nullopt);
  EXPECT_TRUE(p.registry.Get(kMachine, fonts, "Arial (TrueType)").has_value());
  EXPECT_EQ(p.registration.fontBroadcasts, 0) << "the font was not in this session's table";
}

TEST_F(UninstallUndoTest, AFolderThatHoldsOtherFilesStays) {
  p.files.AddFile(kDir + "\\app.exe", "x");
  p.files.AddFile(kDir + "\\data\\user-notes.txt", "the user's");
  Record(test::RecordHead() + test::ListSection("Files", {kDir + "\\app.exe", test::kDemoRecord}) +
         test::ListSection("Folders", {kDir, kDir + "\\data"}));
  p.dialogs.answers = {mb::kIdYes};
  EXPECT_EQ(Uninstall(false), exit_code::kCompleted);
  EXPECT_EQ(p.files.Data(kDir + "\\data\\user-notes.txt"), "the user's");
  EXPECT_FALSE(p.files.FileExists(kDir + "\\app.exe"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Remove Demo?", "Demo was removed."})) << "a kept folder is no failure";
  EXPECT_EQ(p.process.started.size(), 0u) << "nothing left for a helper: the folder stays anyway";
}

TEST_F(UninstallUndoTest, UninstallForceRemovesWhatWasAddedInsideTheInstallationFolder) {
  p.files.AddFile(kDir + "\\app.exe", "x");
  p.files.AddFile(kDir + "\\logs\\today.log", "added later", file_attr::kReadOnly);
  p.files.AddFile("C:\\Program Files\\Beside\\keep.txt", "another program's");
  Record(test::RecordHead("UninstallForce=1\r\n") + test::ListSection("Files", {kDir + "\\app.exe", test::kDemoRecord}) +
         test::ListSection("Folders", {"C:\\Program Files\\Demo"}));
  EXPECT_EQ(Uninstall(), exit_code::kCompleted);
  EXPECT_EQ(Below(kDir), Lower({kDir, test::kDemoProgram}));
  EXPECT_TRUE(p.files.FileExists("C:\\Program Files\\Beside\\keep.txt"));
}

// Entries that a planted or damaged record could carry: each is refused
// and passed over, and nothing of the system is touched.
TEST_F(UninstallUndoTest, HostileEntriesAreRefusedAndNothingIsDeleted) {
  struct Case {
    std::string section;
    std::string entry;
  } cases[] = {
      {"Files", "app.exe"},
      {"Files", "C:\\Program Files\\Demo\\..\\..\\WINDOWS\\system32\\kernel32.dll"},
      {"Files", "\\\\?\\C:\\WINDOWS\\system32\\kernel32.dll"},
      {"Files", "C:\\WINDOWS\\system32\\kernel32.dll:stream"},
      {"Folders", "C:\\"},
      {"Folders", "C:\\WINDOWS"},
      {"Folders", "C:\\WINDOWS\\system32"},
      {"Folders", "C:\\Program Files"},
      {"Folders", "C:\\Users\\Ann"},
      {"Folders", "C:\\Users\\Ann\\Desktop"},
      {"Folders", "C:\\Program Files\\Demo\\.."},
      {"RegistryKeys", "HKEY_LOCAL_MACHINE*?SOFTWARE"},
      {"RegistryKeys", "HKEY_LOCAL_MACHINE*?SOFTWARE\\Microsoft"},
      {"RegistryKeys", "HKEY_CLASSES_ROOT*?.exe"},
      {"RegistryKeys", "HKEY_LOCAL_MACHINE*?"},
      {"RegistryValues", "HKEY_LOCAL_MACHINE*?*?Value"},
      {"INIValues", "win.ini*?Windows*?load"},
      {"ActiveX", "shell32.dll"},
      {"Environment", "DPATH"},
  };
  for (const Case& c : cases) {
    p.files.AddFile("C:\\WINDOWS\\system32\\kernel32.dll", "MZ");
    p.files.AddFolder("C:\\Users\\Ann\\Desktop");
    p.registry.Set(kMachine, "SOFTWARE\\Microsoft\\Windows", "v", "1");
    p.registry.Set(RegistryRoot::ClassesRoot, ".exe", "", "exefile");
    p.registry.Set(kMachine, kEnvironmentKey, "Path", "C:\\WINDOWS");
    Record(test::RecordHead() + test::ListSection(c.section, {c.entry}));
    EXPECT_EQ(Uninstall(), exit_code::kCompletedWithErrors) << c.entry;
    EXPECT_TRUE(p.files.FileExists("C:\\WINDOWS\\system32\\kernel32.dll")) << c.entry;
    EXPECT_TRUE(p.files.DirectoryExists("C:\\Users\\Ann\\Desktop")) << c.entry;
    EXPECT_TRUE(p.registry.Has(kMachine, "SOFTWARE\\Microsoft\\Windows")) << c.entry;
    EXPECT_TRUE(p.registry.Has(RegistryRoot::ClassesRoot, ".exe")) << c.entry;
    EXPECT_EQ(Environment("Path"), "C:\\WINDOWS") << c.entry;
    EXPECT_TRUE(p.registration.unregistered.empty()) << c.entry;
  }
}

TEST_F(UninstallUndoTest, UninstallForceEmptiesNoFolderButTheOneThatHoldsTheRecord) {
  for (const char* installDir : {"C:\\Program Files", "C:\\Users\\Ann\\Documents", "C:\\", "C:\\Program Files\\Other"}) {
    p.files.AddFile("C:\\Program Files\\Other\\keep.txt", "x");
    p.files.AddFile("C:\\Users\\Ann\\Documents\\letter.txt", "x");
    p.files.AddFile(test::kDemoProgram, "MZ");
    // The installation folder as a planted record gives it.
    Record("[General]\r\nAppName=Demo\r\nUninstallForce=1\r\nInstallDir=" + std::string(installDir) + "\r\n");
    EXPECT_EQ(Uninstall(), exit_code::kCompletedWithErrors) << installDir;
    EXPECT_TRUE(p.files.FileExists("C:\\Program Files\\Other\\keep.txt")) << installDir;
    EXPECT_TRUE(p.files.FileExists("C:\\Users\\Ann\\Documents\\letter.txt")) << installDir;
    EXPECT_TRUE(p.files.FileExists(test::kDemoRecord)) << installDir;
  }
}

}  // namespace
}  // namespace qz
