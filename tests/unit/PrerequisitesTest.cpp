/*
 * Runs RunPrerequisiteChecks over a fake platform and checks which message boxes it shows, what it
 * starts or opens, and whether setup may go on. Each run writes a fresh setup.ini whose [Setup]
 * lines switch checks on, while the language file supplies the message texts by number, with "<#>"
 * shown as a line break and "%s" filled with the demand. MeetEveryCheckBut sets the fakes so that
 * every check in kEveryCheck passes except one named check. The Dialogs double answers each box
 * from a queue and can change the machine while a box is up. The tests show that a failed check
 * ends the run unless the user retries or an installer is run, and in both of those cases the
 * checks start again from the first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "doubles/TestPlatform.h"
#include "package/SetupConfig.h"
#include "package/TextMacros.h"
#include "sysinfo/Prerequisites.h"

namespace qz {
namespace {

// Button flags expected for the running-program box, which offers Retry and Cancel rather than Yes
// and No.
constexpr unsigned kRetryCancel = 0x5;
constexpr auto kHklm = RegistryRoot::LocalMachine;
constexpr WindowHandle kNoOwner = nullptr;

// Minimal macro state: Config and Language point at whatever the fixture last loaded, so macros
// such as <AppName> expand from the current setup.ini.
struct MacroState : IMacroState {
  const SetupConfig* config = nullptr;
  const IniFile* language = nullptr;
  std::vector<std::string> variables;
  std::string ControlText(int) override { return {}; }
  const SetupConfig* Config() override { return config; }
  const IniFile* Language() override { return language; }
  const std::vector<std::string>& UserVariables() override { return variables; }
  std::string WorkFolderPath() override { return "C:\\Temp\\QZTMP123"; }
  WindowHandle Owner() override { return nullptr; }
};

// Message boxes whose showing can stand for what the user does meanwhile.
struct Dialogs : test::FakeDialogs {
  // Called before the box is answered, so a test can, for example, end the running program between
  // the box and the recheck.
  std::function<void()> whileShown;
  int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, unsigned flags) override {
    if (whileShown) whileShown();
    return FakeDialogs::MessageBox(owner, text, caption, flags);
  }
};

// Messages numbered as the checks look them up; message 2 carries a "<#>" so the line-break
// conversion can be seen.
const char* const kLanguage =
    "[Messages]\r\n"
    "2=needs 64-bit<#>cannot continue\r\n"
    "3=needs Windows %s\r\n"
    "4=needs admin\r\n"
    "5=needs internet\r\n"
    "6=close \"%s\"\r\n"
    "7=needs .NET %s\r\n"
    "8=needs IE %s\r\n"
    "9=needs AR %s\r\n"
    "10=needs Java %s\r\n"
    "24=needs SQL CE %s\r\n"
    "26=needs SQL Express %s\r\n";

// Every check switched on, each with a demand that a machine can meet.
const char* const kEveryCheck =
    "x64=1\r\nWinXP=0\r\nAdmin=1\r\nInternet=1\r\n"
    "CloseApp=1\r\nCloseAppFile=<AppName>Tool.exe\r\nCloseAppText=<AppName> Tool\r\n"
    "dotNET=1\r\ndotNETVersion=9\r\nIE=1\r\nIEVersion=X (10.0)\r\nAR=1\r\nARVersion=11.0\r\n"
    "Java=1\r\nJavaVersion=1.8\r\nSQL=1\r\nSQLVersion=3\r\nSQLE=1\r\nSQLEVersion=7\r\n";

// Registry keys the runtime checks read; MeetEveryCheckBut and the cases plant values under them.
const std::string kNdp = "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\";
const std::string kIE = "SOFTWARE\\Microsoft\\Internet Explorer";
const std::string kAcrobat = "SOFTWARE\\Adobe\\Acrobat Reader\\";
const std::string kJava = "SOFTWARE\\JavaSoft\\Java Runtime Environment\\";
const std::string kSqlCompact40 = "SOFTWARE\\Microsoft\\Microsoft SQL Server Compact Edition\\v4.0\\ENU";
const std::string kNativeClient = "SOFTWARE\\Microsoft\\Microsoft SQL Server Native Client 10.0\\CurrentVersion";

class PrerequisitesTest : public ::testing::Test {
 protected:
  test::TestPlatform p;
  Dialogs dialogs;
  // The same fakes as TestPlatform except dialogs, so message boxes go through the Dialogs double
  // above.
  Platform services{p.files,    p.process,  dialogs,     p.pump,        p.cabinets,
                    p.shell,    p.windows,  p.profile,   p.registry,    p.system,
                    p.processes, p.security, p.internet, p.versions, p.links, p.registration, p.log, p.digest};
  MacroState state;
  TextMacros macros{services, state};
  // Held in optionals so each Run can re-create the setup file's reader after rewriting the file.
  std::optional<SetupConfig> config;
  std::optional<IniFile> language;

  void SetUp() override {
    p.files.AddFile("C:\\Work\\English.lng", kLanguage);
    language.emplace(p.profile, "C:\\Work\\English.lng");
    // Loaded once per test; the macro state sees it through this pointer.
    state.language = &*language;
  }

  // Runs the checks over a setup.ini with these [Setup] lines.
  PrerequisiteOutcome Run(const std::string& setupLines) {
    // AppName and AppVersion make the caption title "Demo 1.0" and expand "<AppName>Tool.exe" to
    // DemoTool.exe.
    p.files.AddFile("C:\\Work\\setup.ini", "[Setup]\r\nAppName=Demo\r\nAppVersion=1.0\r\n" + setupLines);
    config.emplace(p.profile, "C:\\Work\\setup.ini");
    state.config = &*config;
    return RunPrerequisiteChecks({services, macros, *config, *language, "Demo 1.0"});
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const test::ShownMessage& m : dialogs.shown) texts.push_back(m.text);
    return texts;
  }

  // A 64-bit Windows 7 with an administrator online, the tool closed and
  // every runtime of kEveryCheck installed; all but the failing check,
  // which is just missed (an older runtime, say).
  void MeetEveryCheckBut(std::string_view failing = "") {
    // An empty name meets every check, which is how the default call prepares a passing machine.
    auto meets = [&](std::string_view check) { return check != failing; };
    p.processes.wow64 = meets("x64") ? Wow64Answer::Wow64 : Wow64Answer::Native;
    // Version 5.1 fails the family check because kEveryCheck switches WinXP off; 6.1 is allowed.
    p.system.version = meets("family") ? test::FakeSystemQueries::NT(6, 1) : test::FakeSystemQueries::NT(5, 1);
    p.security.memberOf.clear();
    // The group the admin check accepts here; leaving the list empty fails that check.
    if (meets("admin")) p.security.memberOf.push_back(test::FakeSecurity::Sid(544));
    p.internet.reachable = meets("internet");
    p.processes.processes = std::vector<ProcessEntry>{{4, "explorer.exe"}};
    // Upper case, so the running-program match must ignore case.
    if (!meets("tool")) p.processes.processes->push_back({9, "DEMOTOOL.EXE"});
    p.registry.Clear();
    // The .NET and Java values sit in the 64-bit view, so the checks must read that view to pass.
    p.registry.sixtyFourBit = true;
    // .NET 4 Full is always present, so the .NET case fails only for lack of 4.5.
    p.registry.SetValue(kHklm, kNdp + "v4\\Full", "Install", DwordValue(1));
    if (meets("dotnet")) p.registry.SetValue(kHklm, kNdp + "v4.5", "Install", DwordValue(1), RegistryView::Wide64);
    p.registry.Set(kHklm, kIE, "Version", meets("ie") ? "11.0.9600" : "9.10.9200.16384");
    p.registry.MakeKey(kHklm, kAcrobat + (meets("ar") ? "11.0" : "10.0"));
    p.registry.MakeKey(kHklm, kJava + (meets("java") ? "1.8" : "1.7"), RegistryView::Wide64);
    p.registry.Set(kHklm, kSqlCompact40, "DesktopRuntimeVersion", meets("sqlce") ? "4.0.8876.1" : "3.5.8080.0");
    p.registry.Set(kHklm, kNativeClient, "Version", meets("sqle") ? "10.50" : "10.1");
  }
};

// With everything met, nothing is shown, started or opened, apart from the one connection the
// internet check makes.
TEST_F(PrerequisitesTest, PassesWithoutAWordWhenEveryCheckIsMet) {
  MeetEveryCheckBut();
  EXPECT_EQ(Run(kEveryCheck), PrerequisiteOutcome::Passed);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(p.shell.executed.empty());
  EXPECT_TRUE(p.process.started.empty());
  EXPECT_EQ(p.internet.opened.size(), 1u);
}

// Settings with their check off (a running DemoTool.exe, a .NET version) must do nothing, not even
// contact the internet.
TEST_F(PrerequisitesTest, NothingIsCheckedThatIsNotSwitchedOn) {
  p.processes.wow64 = Wow64Answer::Native;
  p.processes.processes = std::vector<ProcessEntry>{{7, "DemoTool.exe"}};
  // Version code 9 is what the failing .NET case below names as 4.5.
  EXPECT_EQ(Run("CloseAppFile=DemoTool.exe\r\ndotNETVersion=9\r\n"), PrerequisiteOutcome::Passed);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(p.internet.opened.empty());
}

TEST_F(PrerequisitesTest, EachFailingCheckAloneEndsWithItsMessage) {
  struct Case {
    const char* failing;
    const char* text;
    unsigned buttons;
  } cases[] = {
      {"x64", "needs 64-bit\r\ncannot continue", mb::kOk},
      {"family", "needs Windows 95/98/ME/NT/2000/Server 2003/Vista/7", mb::kOk},
      {"admin", "needs admin", mb::kOk},
      {"internet", "needs internet", mb::kOk},
      {"tool", "close \"Demo Tool\"", kRetryCancel},
      {"dotnet", "needs .NET 4.5", mb::kYesNo},
      {"ie", "needs IE X (10.0)", mb::kYesNo},
      {"ar", "needs AR 11.0", mb::kYesNo},
      {"java", "needs Java 1.8", mb::kYesNo},
      {"sqlce", "needs SQL CE 4.0", mb::kYesNo},
      {"sqle", "needs SQL Express 2008 R2", mb::kYesNo},
  };
  for (const Case& c : cases) {
    MeetEveryCheckBut(c.failing);
    dialogs.shown.clear();
    // No or Cancel as the buttons allow, so each case ends after its one box.
    dialogs.answers = {c.buttons == kRetryCancel ? mb::kIdCancel : mb::kIdNo};
    EXPECT_EQ(Run(kEveryCheck), PrerequisiteOutcome::EndSetup) << c.failing;
    ASSERT_EQ(dialogs.shown.size(), 1u) << c.failing;
    EXPECT_EQ(dialogs.shown[0].text, c.text) << c.failing;
    EXPECT_EQ(dialogs.shown[0].caption, "Setup - Demo 1.0") << c.failing;
    EXPECT_EQ(dialogs.shown[0].owner, kNoOwner) << c.failing;
    // Every failure box warns with no owner window; only the buttons differ by check.
    EXPECT_EQ(dialogs.shown[0].flags, c.buttons | mb::kIconWarning) << c.failing;
    EXPECT_TRUE(p.shell.executed.empty()) << c.failing;
    EXPECT_TRUE(p.process.started.empty()) << c.failing;
  }
}

// Each case starts from an empty registry and plants at most one value, so the message shows the
// name that each version code, or its absence, maps to.
TEST_F(PrerequisitesTest, EachRuntimeFailingAloneIsOfferedWithItsName) {
  struct Case {
    const char* setupLines;
    std::function<void(test::FakeRegistry&)> plant;
    const char* text;
  } cases[] = {
      {"dotNET=1\r\n", [](auto&) {}, "needs .NET 1.0"},
      {"dotNET=1\r\ndotNETVersion=5\r\n",
       [](auto& r) { r.SetValue(kHklm, kNdp + "v2.0.50727", "Install", DwordValue(1)); }, "needs .NET 3.5 SP1 Client"},
      {"IE=1\r\n", [](auto&) {}, "needs IE 3.0"},
      {"IE=1\r\nIEVersion=X (10.0)\r\n", [](auto& r) { r.Set(kHklm, kIE, "Version", "9.10.9200.16384"); },
       "needs IE X (10.0)"},
      {"AR=1\r\n", [](auto& r) { r.MakeKey(kHklm, kAcrobat + "4.0"); }, "needs AR 5.0"},
      {"AR=1\r\nARVersion=9.0\r\n", [](auto& r) { r.MakeKey(kHklm, kAcrobat + "DC"); }, "needs AR 9.0"},
      {"Java=1\r\n", [](auto&) {}, "needs Java 1.2"},
      {"Java=1\r\nJavaVersion=1.7\r\n", [](auto& r) { r.MakeKey(kHklm, kJava + "1.6.0_29"); }, "needs Java 1.7"},
      {"SQL=1\r\n", [](auto&) {}, "needs SQL CE 3.5"},
      {"SQL=1\r\nSQLVersion=2\r\n", [](auto&) {}, "needs SQL CE 3.5 SP2"},
      {"SQLE=1\r\n", [](auto&) {}, "needs SQL Express 2005"},
      {"SQLE=1\r\nSQLEVersion=6\r\n", [](auto& r) { r.Set(kHklm, kNativeClient, "Version", "10.0"); },
       "needs SQL Express 2008 SP1"},
      // Codes outside their tables name their number.
      {"dotNET=1\r\ndotNETVersion=10\r\n", [](auto& r) { r.SetValue(kHklm, kNdp + "v4.5", "Install", DwordValue(1)); },
       "needs .NET 10"},
      {"SQL=1\r\nSQLVersion=4\r\n", [](auto& r) { r.Set(kHklm, kSqlCompact40, "DesktopRuntimeVersion", "4.0"); },
       "needs SQL CE 4"},
      {"SQLE=1\r\nSQLEVersion=8\r\n", [](auto& r) { r.Set(kHklm, kNativeClient, "Version", "10.50"); },
       "needs SQL Express 8"},
      // A requirement below every code is met even by nothing.
      {"dotNET=1\r\ndotNETVersion=-1\r\nSQL=1\r\nSQLVersion=-3\r\n", [](auto&) {}, nullptr},
      // The Acrobat Reader detector reports 5.0 without a product key.
      {"AR=1\r\n", [](auto&) {}, nullptr},
  };
  for (const Case& c : cases) {
    p.registry.Clear();
    c.plant(p.registry);
    dialogs.shown.clear();
    dialogs.answers = {mb::kIdNo};
    const PrerequisiteOutcome outcome = Run(c.setupLines);
    // A null text marks a case that passes without any box.
    EXPECT_EQ(outcome, c.text ? PrerequisiteOutcome::EndSetup : PrerequisiteOutcome::Passed) << c.setupLines;
    EXPECT_EQ(Texts(), c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{}) << c.setupLines;
  }
}

// Answering Cancel ends each round at its first failure; after all eleven mends the run passes,
// which shows the order and that no check was skipped.
TEST_F(PrerequisitesTest, ChecksComeInTheirOrder) {
  // Nothing is met; each round mends the check that failed first.
  p.system.version = test::FakeSystemQueries::NT(5, 1);
  p.processes.wow64 = Wow64Answer::Native;
  p.processes.processes = std::vector<ProcessEntry>{{9, "DemoTool.exe"}};
  // Mends in the order of the checks: platform, Windows family, rights, internet, running program,
  // then the runtimes.
  const std::function<void()> mend[] = {
      [&] { p.processes.wow64 = Wow64Answer::Wow64; },
      [&] { p.system.version = test::FakeSystemQueries::NT(6, 0); },
      [&] { p.security.memberOf = {test::FakeSecurity::Sid(547)}; },  // Power Users will do
      [&] { p.internet.reachable = true; },
      [&] { p.processes.processes->clear(); },
      [&] { p.registry.SetValue(kHklm, kNdp + "v4.5", "Install", DwordValue(1)); },
      [&] { p.registry.Set(kHklm, kIE, "Version", "10.0.9200"); },
      [&] { p.registry.MakeKey(kHklm, kAcrobat + "11.0"); },
      [&] { p.registry.MakeKey(kHklm, kJava + "1.8.0_45"); },
      [&] { p.registry.Set(kHklm, kSqlCompact40, "DesktopRuntimeVersion", "4.0.8876.1"); },
      [&] { p.registry.Set(kHklm, kNativeClient, "Version", "10.50"); },
  };
  std::vector<std::string> firstTexts;
  for (const auto& fix : mend) {
    dialogs.shown.clear();
    // Cancel ends both kinds of box, Yes/No and Retry/Cancel.
    dialogs.answers = {mb::kIdCancel};
    EXPECT_EQ(Run(kEveryCheck), PrerequisiteOutcome::EndSetup);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    firstTexts.push_back(dialogs.shown[0].text);
    fix();
  }
  EXPECT_EQ(firstTexts, (std::vector<std::string>{"needs 64-bit\r\ncannot continue",
                                                  "needs Windows 95/98/ME/NT/2000/Server 2003/Vista/7", "needs admin",
                                                  "needs internet", "close \"Demo Tool\"", "needs .NET 4.5",
                                                  "needs IE X (10.0)", "needs AR 11.0", "needs Java 1.8",
                                                  "needs SQL CE 4.0", "needs SQL Express 2008 R2"}));
  dialogs.shown.clear();
  EXPECT_EQ(Run(kEveryCheck), PrerequisiteOutcome::Passed);
  EXPECT_TRUE(dialogs.shown.empty());
}

// The message lists the families still allowed, so switching families off removes them from the
// text; with all seven off the list is empty.
TEST_F(PrerequisitesTest, WindowsFamiliesAllowedByTheirKeys) {
  struct Case {
    const char* setupLines;
    OsVersion version;
    Wow64Answer wow64;
    const char* text;  // null: passes
  } cases[] = {
      {"Win9x=0\r\nWinNT=0\r\nWin2000=0\r\nWinXP=0\r\nWinSrv2003=0\r\nWinVista=0\r\nWin7=0\r\n",
       test::FakeSystemQueries::NT(6, 1), Wow64Answer::Native, "needs Windows "},
      {"Win9x=0\r\nWinNT=0\r\nWin2000=0\r\n", test::FakeSystemQueries::NT(5, 0), Wow64Answer::FunctionAbsent,
       "needs Windows XP/Server 2003/Vista/7"},
      {"Win7=0\r\n", test::FakeSystemQueries::NT(6, 1), Wow64Answer::Native, "needs Windows 95/98/ME/NT/2000/XP/Server 2003/Vista"},
      {"Win7=0\r\nWinVista=0\r\n", test::FakeSystemQueries::NT(6, 2), Wow64Answer::Native, nullptr},  // Windows 8
      {"WinSrv2003=0\r\n", test::FakeSystemQueries::NT(5, 2), Wow64Answer::Wow64, nullptr},  // 64-bit XP
      {"WinSrv2003=0\r\n", test::FakeSystemQueries::NT(5, 2), Wow64Answer::Native,
       "needs Windows 95/98/ME/NT/2000/XP/Vista/7"},
      {"WinVista=0\r\n", test::FakeSystemQueries::NT(6, 0), Wow64Answer::Native,
       "needs Windows 95/98/ME/NT/2000/XP/Server 2003/7"},
      {"WinVista=2\r\n", test::FakeSystemQueries::NT(6, 0), Wow64Answer::Native, nullptr},
  };
  // The Windows version and the WOW64 answer together choose the family; 5.2 under WOW64 counts as
  // 64-bit XP, so WinSrv2003=0 does not block it, and only 0 switches a family off.
  for (const Case& c : cases) {
    p.system.version = c.version;
    p.processes.wow64 = c.wow64;
    dialogs.shown.clear();
    EXPECT_EQ(Run(c.setupLines), c.text ? PrerequisiteOutcome::EndSetup : PrerequisiteOutcome::Passed)
        << c.setupLines;
    EXPECT_EQ(Texts(), c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{}) << c.setupLines;
  }
}

TEST_F(PrerequisitesTest, RetryOnTheRunningProgramStartsAgainFromTheFirstCheck) {
  // The file is matched by its name alone: the folder in CloseAppFile does not have to match, and
  // "demotool.exe" matches despite its case.
  const char* lines = "Internet=1\r\nCloseApp=1\r\nCloseAppFile=C:\\Tools\\<AppName>Tool.exe\r\nCloseAppText=<AppName> Tool\r\n";
  p.internet.reachable = true;
  p.processes.processes = std::vector<ProcessEntry>{{9, "demotool.exe"}};

  // Retry while it still runs asks again; Cancel ends.
  dialogs.answers = {mb::kIdRetry, mb::kIdRetry, mb::kIdCancel};
  EXPECT_EQ(Run(lines), PrerequisiteOutcome::EndSetup);
  EXPECT_EQ(Texts(), std::vector<std::string>(3, "close \"Demo Tool\""));
  // Three boxes and three internet checks: each Retry reruns the list from the top.
  EXPECT_EQ(p.internet.opened.size(), 3u) << "every round asks again from the first check";

  // The user closes the program, then clicks Retry.
  dialogs.shown.clear();
  p.internet.opened.clear();
  dialogs.answers = {mb::kIdRetry};
  // The program ends while the box is up, so the Retry round finds it gone and passes.
  dialogs.whileShown = [&] { p.processes.processes->clear(); };
  EXPECT_EQ(Run(lines), PrerequisiteOutcome::Passed);
  EXPECT_EQ(Texts(), std::vector<std::string>{"close \"Demo Tool\""});
  // One connection for the first round and one for the round after Retry.
  EXPECT_EQ(p.internet.opened.size(), 2u);
}

TEST_F(PrerequisitesTest, LocalInstallerIsRunAndWaitedForThenTheChecksStartAgain) {
  // Code 8 is named as .NET 4.0 Full; the link holds a local program followed by its arguments.
  const char* lines = "x64=1\r\ndotNET=1\r\ndotNETVersion=8\r\nLinkDN=<CurrentDir>\\ndp48.exe /q /norestart\r\n";
  p.processes.wow64 = Wow64Answer::Wow64;
  // The fake installer plants the missing runtime and reports success, so the rerun finds .NET
  // present.
  p.process.onStart = [&](const std::string&) {
    p.registry.SetValue(kHklm, kNdp + "v4\\Full", "Install", DwordValue(1));
    return true;
  };
  dialogs.answers = {mb::kIdYes};
  EXPECT_EQ(Run(lines), PrerequisiteOutcome::Passed);
  EXPECT_EQ(Texts(), std::vector<std::string>{"needs .NET 4.0 Full"});
  ASSERT_EQ(p.process.started.size(), 1u);
  // <CurrentDir> expands to the media folder; the program path is quoted and the arguments follow
  // it, and the same folder becomes the working folder.
  EXPECT_EQ(p.process.started[0].commandLine, "\"C:\\Media\\ndp48.exe\" /q /norestart");
  EXPECT_EQ(p.process.started[0].workingFolder, "C:\\Media\\");
  EXPECT_TRUE(p.shell.executed.empty());
  // Two WOW64 queries: the run after the installer began again at the x64 check.
  EXPECT_EQ(p.processes.wow64Queries, 2) << "the second round begins at the first check";
}

TEST_F(PrerequisitesTest, InstallerThatLeavesTheRuntimeMissingIsOfferedAgain) {
  const char* lines = "SQL=1\r\nSQLVersion=3\r\nLinkSQL=C:\\Setups\\sqlce.exe /passive\r\n";
  // The installer "succeeds" but installs nothing, so the same box comes back after each run until
  // the user answers No.
  p.process.onStart = [](const std::string&) { return true; };
  dialogs.answers = {mb::kIdYes, mb::kIdYes, mb::kIdNo};
  EXPECT_EQ(Run(lines), PrerequisiteOutcome::EndSetup);
  EXPECT_EQ(Texts(), std::vector<std::string>(3, "needs SQL CE 4.0"));
  EXPECT_EQ(p.process.started.size(), 2u);

  // One that cannot even be started is offered again too.
  dialogs.shown.clear();
  p.process.onStart = nullptr;
  // A start that fails leads back to the same box.
  p.process.startSucceeds = false;
  dialogs.answers = {mb::kIdYes, mb::kIdNo};
  EXPECT_EQ(Run(lines), PrerequisiteOutcome::EndSetup);
  EXPECT_EQ(dialogs.shown.size(), 2u);
}

// An address link goes to the shell with the verb "open" after macro expansion, and setup ends
// instead of rechecking.
TEST_F(PrerequisitesTest, WebAddressIsOpenedByTheShellAndSetupEnds) {
  dialogs.answers = {mb::kIdYes};
  EXPECT_EQ(Run("Java=1\r\nLinkJR=http://example.com/java?for=<AppName>\r\n"), PrerequisiteOutcome::EndSetup);
  EXPECT_EQ(Texts(), std::vector<std::string>{"needs Java 1.2"});
  ASSERT_EQ(p.shell.executed.size(), 1u);
  const test::FakeShell::Execution& opened = p.shell.executed[0];
  EXPECT_EQ(opened.owner, kNoOwner);
  EXPECT_EQ(opened.verb, "open");
  EXPECT_EQ(opened.file, "http://example.com/java?for=Demo");
  EXPECT_EQ(opened.parameters, "");
  EXPECT_EQ(opened.folder, "");
  EXPECT_TRUE(p.process.started.empty());
}

TEST_F(PrerequisitesTest, AnswersOtherThanYesAndEmptyLinksEndWithoutOpeningAnything) {
  // Zero and -1 stand for answers that match no button; each one ends setup just as No does.
  for (int answer : {mb::kIdNo, mb::kIdCancel, 0, -1}) {
    dialogs.shown.clear();
    dialogs.answers = {answer};
    EXPECT_EQ(Run("IE=1\r\nLinkIE=http://example.com/ie\r\n"), PrerequisiteOutcome::EndSetup) << answer;
  }
  dialogs.answers = {mb::kIdYes};
  // An empty link offers nothing to run, so Yes still ends setup.
  EXPECT_EQ(Run("IE=1\r\nLinkIE=\r\n"), PrerequisiteOutcome::EndSetup);
  EXPECT_TRUE(p.shell.executed.empty());
  EXPECT_TRUE(p.process.started.empty());
}

TEST_F(PrerequisitesTest, MessageWithABadConversionIsShownAsItStands) {
  // Replaces the language file after SetUp; the expected texts show the messages are read from
  // this new file.
  p.files.AddFile("C:\\Work\\English.lng", "[Messages]\r\n4=needs %d admin rights<#>now\r\n6=close %s and %s\r\n");
  EXPECT_EQ(Run("Admin=1\r\n"), PrerequisiteOutcome::EndSetup);
  dialogs.answers = {mb::kIdCancel};
  p.security.memberOf = {test::FakeSecurity::Sid(544)};
  p.processes.processes = std::vector<ProcessEntry>{{9, "a.exe"}};
  EXPECT_EQ(Run("Admin=1\r\nCloseApp=1\r\nCloseAppFile=a.exe\r\n"), PrerequisiteOutcome::EndSetup);
  // The "%d" and the second "%s" are not filled in: each box shows its message unchanged apart
  // from the "<#>" line break.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"needs %d admin rights\r\nnow", "close %s and %s"}));
}

TEST_F(PrerequisitesTest, AWindowsThatCannotTellItsPlatformEndsWithTheReason) {
  p.processes.wow64 = Wow64Answer::CallFailed;
  EXPECT_EQ(Run("x64=1\r\n"), PrerequisiteOutcome::EndSetup);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // When the WOW64 query itself fails, the box shows the reason for that failure instead of a
  // message from the language file.
  EXPECT_EQ(dialogs.shown[0].text, "Bad process handle");
  EXPECT_EQ(dialogs.shown[0].caption, "Setup - Demo 1.0");
  EXPECT_EQ(dialogs.shown[0].flags, mb::kOk | mb::kIconWarning);
}

}  // namespace
}  // namespace qz
