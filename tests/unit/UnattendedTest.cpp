// The switches for unattended deployment: the command-line reader, the
// message boxes answered and logged, the log's lines for a run, and what
// the program does before it changes anything.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Finish.h"
#include "app/Program.h"
#include "app/Unattended.h"
#include "doubles/RunHarness.h"
#include "doubles/TestPlatform.h"
#include "model/ControlIds.h"
#include "platform/LoggedDialogs.h"
#include "WizardHarness.h"

namespace qz {
namespace {

// The arguments as the system splits a command line (blanks outside
// quotes; quotes dropped), with the line itself.
SetupCommand Read(const std::string& tail) {
  std::vector<std::string> arguments;
  std::string current;
  // `any` marks that the current argument has begun, so a pair of quotes with nothing between
  // still yields an empty argument, while a run of blanks yields none.
  bool quoted = false, any = false;
  for (char c : tail) {
    if (c == '"') {
      // A quote only toggles grouping and is dropped, so `"/log=C:\my logs\app.txt"` becomes one
      // argument that keeps its blank.
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) arguments.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  // The last argument has no trailing blank to end it, so it is pushed here.
  if (any) arguments.push_back(current);
  // ReadSetupCommand gets both the split arguments and the raw line with a quoted program path in
  // front. The "/D=" cases below can only pass if that switch is read from the raw line, since
  // "D:\Apps\My App" would otherwise arrive as two arguments.
  return ReadSetupCommand(arguments, "\"C:\\Media\\setup.exe\" " + tail);
}

TEST(SetupCommandLine, ReadsEverySwitchInItsPlace) {
  // Some cases turn on position: in "/log /s" the "/s" is not first, so the run is not silent.
  // "/D=C:\x /s" swallows the "/s", so again the run is not silent. "/s a/D=C:\x" gives no
  // destination because "/D=" must start an argument. "/s /D=" gives an empty but present
  // destination.
  struct Case {
    const char* line;
    bool silent, noPrerequisites, log;
    const char* logPath;
    bool suppress, help;
    const char* destination;  // null: none
  } cases[] = {
      {"", false, false, false, "", false, false, nullptr},
      {"/s", true, false, false, "", false, false, nullptr},
      {"/n", false, true, false, "", false, false, nullptr},
      // "/s" and "/n" count only first and in lower case.
      {"/S", false, false, false, "", false, false, nullptr},
      {"/log /s", false, false, true, "", false, false, nullptr},
      {"/n /s", false, true, false, "", false, false, nullptr},
      // The deployment switches count anywhere, in any case.
      {"/s /log", true, false, true, "", false, false, nullptr},
      {"/s /LOG=C:\\logs\\app.txt", true, false, true, "C:\\logs\\app.txt", false, false, nullptr},
      {"/s \"/log=C:\\my logs\\app.txt\"", true, false, true, "C:\\my logs\\app.txt", false, false, nullptr},
      {"/s /suppressmsgboxes", true, false, false, "", true, false, nullptr},
      {"/s /SuppressMsgBoxes /log", true, false, true, "", true, false, nullptr},
      // Without "/s" the boxes are shown to the user who is there.
      {"/suppressmsgboxes", false, false, false, "", false, false, nullptr},
      {"/n /suppressmsgboxes", false, true, false, "", false, false, nullptr},
      {"/?", false, false, false, "", false, true, nullptr},
      {"/s /HELP", true, false, false, "", false, true, nullptr},
      // "/D=" runs to the end of the line, blanks and all.
      {"/s /D=D:\\Apps\\My App", true, false, false, "", false, false, "D:\\Apps\\My App"},
      {"/s /log=C:\\l.txt /D=D:\\Apps\\My  App  ", true, false, true, "C:\\l.txt", false, false, "D:\\Apps\\My  App"},
      {"/D=C:\\x /s", false, false, false, "", false, false, "C:\\x /s"},
      {"/s /D=C:\\a /log", true, false, false, "", false, false, "C:\\a /log"},
      {"/s \"/D=C:\\Program Files\\App\"", true, false, false, "", false, false, "C:\\Program Files\\App"},
      {"/s /d=C:\\lower", true, false, false, "", false, false, "C:\\lower"},
      {"/s /D=", true, false, false, "", false, false, ""},
      {"/s a/D=C:\\x", true, false, false, "", false, false, nullptr},
      // Unknown switches are passed over.
      {"/s /x /logfile /D", true, false, false, "", false, false, nullptr},
      {"/s /log=", true, false, true, "", false, false, nullptr},
  };
  // Each case is read from scratch, and SCOPED_TRACE tags any failure with the line that caused
  // it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const SetupCommand command = Read(c.line);
    EXPECT_EQ(command.silent, c.silent);
    EXPECT_EQ(command.noPrerequisites, c.noPrerequisites);
    EXPECT_EQ(command.log.wanted, c.log);
    EXPECT_EQ(command.log.path, c.logPath);
    EXPECT_EQ(command.suppressBoxes, c.suppress);
    EXPECT_EQ(command.help, c.help);
    // Presence is compared first, so an empty destination ("/s /D=") still counts as given. The
    // value is compared only when both sides have one, so a mismatch never dereferences an empty
    // optional.
    EXPECT_EQ(command.destination.has_value(), c.destination != nullptr);
    if (c.destination && command.destination) {
      EXPECT_EQ(*command.destination, c.destination);
    }
  }
}

TEST(SetupCommandLine, TheProgramNameIsNoDestination) {
  // The program path holds "/D=y", yet no destination results: only text after the quoted program
  // name is searched.
  EXPECT_FALSE(ReadSetupCommand({"/s"}, "\"C:\\x /D=y\\setup.exe\" /s").destination);
  // With no arguments and an unquoted program name, nothing is found either.
  EXPECT_FALSE(ReadSetupCommand({}, "setup.exe").destination);
}

TEST(SetupCommandLine, ADestinationMustBeAFullUsablePath) {
  struct Case {
    std::string path;
    bool usable;
  } cases[] = {
      {"C:\\Apps", true},          {"d:\\My App\\x", true},   {"\\\\server\\share\\app", true},
      {"C:\\", true},              {"Apps\\x", false},        {"C:Apps", false},
      {"\\Apps", false},           {"", false},               {"\\\\server", false},
      {"C:\\a<b", false},          {"C:\\a|b", false},        {"C:\\a?", false},
      {"C:\\a:b", false},          {"C:\\a/b", false},        {"C:\\a\tb", false},
      {"C:\\" + std::string(197, 'a'), true}, {"C:\\" + std::string(198, 'a'), false},
  };
  // Accepted paths are a drive root with a backslash, or a UNC path with both a server and a
  // share. Relative, drive-relative, root-relative, empty and server-only paths are refused, as is
  // any of < | ? : / or a tab after the prefix. The length edge: "C:\" plus 197 letters is 200
  // characters and passes, while 198 letters makes 201 and fails.
  for (const Case& c : cases) EXPECT_EQ(IsUsableDestination(c.path), c.usable) << c.path;
}

// Each kind of box gets its documented answer when nobody is there.
TEST(UnattendedBoxes, EachKindOfBoxHasItsAnswer) {
  struct Case {
    unsigned flags;
    int answer;
    const char* name;
  } cases[] = {
      {mb::kOk | mb::kIconError, mb::kIdOk, "OK"},
      {mb::kOk | mb::kIconInformation, mb::kIdOk, "OK"},
      {mb::kYesNo | mb::kIconQuestion, mb::kIdNo, "No"},
      {mb::kYesNo | mb::kIconQuestion | mb::kDefaultButton2, mb::kIdNo, "No"},
      {mb::kAbortRetryIgnore | mb::kIconError | mb::kDefaultButton2, mb::kIdIgnore, "Ignore"},
      {mb::kOkCancel | mb::kIconWarning, mb::kIdCancel, "Cancel"},
      {mb::kRetryCancel | mb::kIconWarning, mb::kIdCancel, "Cancel"},
  };
  // Each case gets a new platform double, so the shown list and the log text start empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    test::TestPlatform p;
    p.log.started = true;
    // The third argument is the suppress-boxes flag; SettleCommandLine's test passes
    // command.suppressBoxes in the same place.
    LoggedDialogs dialogs(p.dialogs, p.log, true);
    EXPECT_EQ(dialogs.MessageBox(nullptr, "Line one\r\nLine two", "Setup", c.flags), c.answer);
    EXPECT_TRUE(p.dialogs.shown.empty()) << "no box waits for nobody";
    // The CR-LF in the text is logged as " | ", keeping the box on one log line with its answer on
    // the next indented one. Boxes with only OK get OK, Yes/No gets No, Abort/Retry/Ignore gets
    // Ignore, and OK/Cancel or Retry/Cancel get Cancel.
    EXPECT_EQ(p.log.Text(), "Message box \"Setup\": Line one | Line two\n  answered " + std::string(c.name) +
                                " unattended\n");
  }
}

TEST(UnattendedBoxes, AttendedBoxesAreShownAndTheirAnswerLogged) {
  test::TestPlatform p;
  p.log.started = true;
  // The double answers the next shown box with Yes; attended, the box reaches the double and its
  // real answer is logged as "answer: Yes" rather than "answered … unattended".
  p.dialogs.answers = {mb::kIdYes};
  LoggedDialogs dialogs(p.dialogs, p.log, false);
  EXPECT_EQ(dialogs.MessageBox(nullptr, "Overwrite?", "Setup", mb::kYesNo), mb::kIdYes);
  ASSERT_EQ(p.dialogs.shown.size(), 1u);
  EXPECT_EQ(p.log.Text(), "Message box \"Setup\": Overwrite?\n  answer: Yes\n");
}

TEST(LogText, LinesAndFileNames) {
  const LogTime t{2024, 5, 1, 13, 7, 9, 42};
  // Milliseconds are padded to three digits (42 becomes 042), and two blanks part the time from
  // the text.
  EXPECT_EQ(LogLineText(t, "Exit code 0"), "2024-05-01 13:07:09.042  Exit code 0");
  // The file name carries only the date and a three-digit counter, so 7 becomes #007.
  EXPECT_EQ(LogFileName("Setup", t, 7), "Setup Log 2024-05-01 #007.txt");
  // Only year, month and day are given; the time is not part of a file name.
  EXPECT_EQ(LogFileName("Uninstall", LogTime{2025, 12, 31}, 123), "Uninstall Log 2025-12-31 #123.txt");
}

// The log of a silent run over the doubles: every file with its decision,
// every action line with its outcome, the boxes answered unattended.
TEST(RunLog, NamesEveryFileAndActionLineWithItsOutcome) {
  test::RunHarness h;
  h.p.log.started = true;
  const std::string dir = "C:\\Program Files\\Demo";
  h.p.files.AddFolder("C:\\Program Files");
  h.p.files.AddFolder(dir);
  h.p.files.AddFile(dir + "\\ask.txt", "old");
  h.p.files.AddFile(dir + "\\skip.txt", "old");
  // Every process start fails, so the [Commands] line must end as FAILED.
  h.p.process.startSucceeds = false;
  // A file entry without a third field is logged as [Overwrite]. The [Shortcuts] line splits at
  // "*?" into 7 fields, one short of the 8 it needs, so it is passed over. The [INI] line has 6
  // fields and is done.
  h.Package({{"<InstallDir>\\new.txt", "new"},
             {"<InstallDir>\\ask.txt", "asked", "Ask"},
             {"<InstallDir>\\skip.txt", "skipped", "Skip"}},
            "",
            "[Shortcuts]\r\n0=<InstallDir>\\short.lnk*?<InstallDir>\\new.txt*?d*?*?*?*?0\r\n"
            "[INI]\r\n0=<InstallDir>\\a.ini*?S*?K*?V*?Yes*?No\r\n"
            "[Commands]\r\n0=<InstallDir>\\missing.exe*?*?Normal*?After Installation*?Yes*?\r\n");
  // Unattended boxes: the overwrite question for ask.txt is answered No and logged before that
  // file's own line.
  LoggedDialogs dialogs(h.p.dialogs, h.p.log, true);
  // WithDialogs gives a Platform whose boxes go through the logging wrapper, so boxes raised
  // during the install are logged.
  const Platform services = WithDialogs(h.services, dialogs);
  Platform run = services;
  RunInstall(InstallRunParts{run, h.macros, h.config, h.language, h.state, h, test::kWork});

  EXPECT_EQ(h.p.log.Text(),
            "Installing to C:\\Program Files\\Demo\n"
            "File C:\\Program Files\\Demo\\new.txt [Overwrite]: new -> installed\n"
            "Message box \"Setup\": File exists: | C:\\Program Files\\Demo\\ask.txt | Overwrite?\n"
            "  answered No unattended\n"
            "File C:\\Program Files\\Demo\\ask.txt [Ask]: exists, kept (answer No) -> not copied\n"
            "File C:\\Program Files\\Demo\\skip.txt [Skip]: exists, kept -> not copied\n"
            "[Shortcuts] <InstallDir>\\short.lnk*?<InstallDir>\\new.txt*?d*?*?*?*?0 -> passed over: "
            "7 fields, 8 needed\n"
            "[INI] <InstallDir>\\a.ini*?S*?K*?V*?Yes*?No -> done\n"
            "[Commands] <InstallDir>\\missing.exe*?*?Normal*?After Installation*?Yes*? -> FAILED: "
            "C:\\Program Files\\Demo\\missing.exe could not be started: error 2: The system cannot find the "
            "file specified\n");
  // A failed command does not stop the run; it turns the final exit code into
  // completed-with-errors.
  EXPECT_EQ(CompletedExitCode(h.state), exit_code::kCompletedWithErrors);
  // The No answer kept the old content of ask.txt.
  EXPECT_EQ(h.Installed(dir + "\\ask.txt"), "old");
}

// Before anything changes: the log, the help box, the destination.
struct SettleCase {
  const char* name;
  std::vector<std::string> arguments;
  bool logFails;
  // SettleCommandLine returns this value; -1 means it let the program continue.
  int exitCode;         // -1: the program goes on
  bool boxShown;
  // Matched as a prefix of some log line, not as a whole line.
  const char* logLine;  // a line the log holds, or null
};

// A log that cannot be created ends with 1 in both modes, but only the wizard shows a box; with
// "/s" and no "/suppressmsgboxes" there is still none. A relative destination ends with 1 and logs
// the refusal. Help ends with 0 and shows its box unless boxes are suppressed, in which case the
// log records the box as answered OK.
TEST(SettleCommandLine, EndsBeforeAnythingChangesWhenTheCommandLineCannotBeMet) {
  const SettleCase cases[] = {
      {"log cannot be created, wizard", {"/log=C:\\none\\x.txt"}, true, 1, true, nullptr},
      {"log cannot be created, silent", {"/s", "/log=C:\\none\\x.txt"}, true, 1, false, nullptr},
      {"relative destination, wizard", {"/log", "/D=apps"}, false, 1, true, "Refused: The destination must"},
      {"relative destination, silent", {"/s", "/log", "/D=apps"}, false, 1, false, "Refused: The destination must"},
      {"help", {"/log", "/?"}, false, 0, true, "Message box \"Setup\": setup.exe [/s"},
      {"help, unattended", {"/s", "/suppressmsgboxes", "/log", "/help"}, false, 0, false, "  answered OK unattended"},
      {"good destination", {"/s", "/log", "/D=C:\\Apps"}, false, -1, false,
       "Destination: C:\\Apps"},
      {"the head of the log", {"/s", "/log"}, false, -1, false, "Windows "},
  };
  for (const SettleCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestPlatform p;
    // startFails makes the log double refuse to open, for the first two cases.
    p.log.startFails = c.logFails;
    p.process.arguments = c.arguments;
    // The raw line comes from the double, so ReadSetupCommand sees what the program itself would
    // see.
    const SetupCommand command = ReadSetupCommand(c.arguments, p.process.CommandLine());
    LoggedDialogs dialogs(p.dialogs, p.log, command.suppressBoxes);
    Platform services = WithDialogs(p.Services(), dialogs);
    EXPECT_EQ(SettleCommandLine(services, command), c.exitCode);
    EXPECT_EQ(!p.dialogs.shown.empty(), c.boxShown);
    // No file or folder may appear under C:\Temp in the file double, whatever the case ends with.
    EXPECT_EQ(p.files.PathsBelow("C:\\Temp").size(), 0u) << "nothing was made";
    if (c.logLine) {
      bool found = false;
      // rfind(text, 0) == 0 holds only when the line starts with the text, which gives the prefix
      // match.
      for (const std::string& line : p.log.lines) found = found || line.rfind(c.logLine, 0) == 0;
      EXPECT_TRUE(found) << p.log.Text();
    }
  }
}

TEST(SettleCommandLine, TheLogAloneGoesToANewFileInTheTemporaryFolder) {
  test::TestPlatform p;
  p.process.tempFolder = "C:\\Temp";
  const SetupCommand command = ReadSetupCommand({"/s", "/log"}, "setup.exe /s /log");
  Platform services = p.Services();
  // A bare "/log" is no reason to stop, so -1 is returned.
  EXPECT_EQ(SettleCommandLine(services, command), -1);
  ASSERT_FALSE(p.log.lines.empty());
  // With no path given, the log file goes to the temporary folder under the "Setup" name. The
  // double's date and the first counter give #001, and that path is the log's first line.
  EXPECT_EQ(p.log.lines[0], "Log: C:\\Temp\\Setup Log 2024-05-01 #001.txt");
  // The second line starts the run's head with the program's description.
  EXPECT_EQ(p.log.lines[1].rfind("Setup program ", 0), 0u);
}

// The whole program: the exit code closes the log.
TEST(SettleCommandLine, TheProgramLogsItsExitCode) {
  test::TestPlatform p;
  p.process.arguments = {"/log", "/D=relative"};
  Platform services = p.Services();
  // The relative destination is refused before any change, so the whole program ends with
  // kEndedBeforeInstall.
  EXPECT_EQ(RunProgram(services), exit_code::kEndedBeforeInstall);
  ASSERT_FALSE(p.log.lines.empty());
  // The exit code is the log's last line, written after the refusal.
  EXPECT_EQ(p.log.lines.back(), "Exit code 1");
  // The refusal comes before any window is opened.
  EXPECT_FALSE(p.windows.open) << "no window was made";
}

// "/D=" replaces InstallationPath, unless an earlier installation fixes the
// folder.
TEST(DestinationSwitch, ReplacesTheConfiguredFolder) {
  test::WizardHarness h;
  h.setup = std::string(test::kNoEarlier) + "DialogDestinationFolder=1\r\n";
  // The arguments split at the blank, but commandLine keeps it. The edit box showing the whole
  // "D:\My Apps" proves the switch is taken from the raw line.
  h.p.process.arguments = {"/D=D:\\My", "Apps"};
  h.p.process.commandLine = "setup.exe /D=D:\\My Apps";
  ASSERT_TRUE(h.Start());
  EXPECT_EQ(h.Text(kIdEdit1), "D:\\My Apps");
}

TEST(DestinationSwitch, AnEarlierInstallationFixesTheFolderAndTheLogSaysSo) {
  test::WizardHarness h;
  h.p.log.started = true;
  h.setup = "DisableUpdate=1\r\nPromptUninstall=0\r\nDialogDestinationFolder=1\r\n";
  // An Uninstall entry whose UninstallString names an existing file marks an earlier installation
  // in that file's folder, C:\Old\Demo.
  h.p.registry.Set(RegistryRoot::LocalMachine,
                         "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo", "UninstallString",
                         "C:\\Old\\Demo\\Uninstall.exe");
  h.p.files.AddFolder("C:\\Old");
  h.p.files.AddFolder("C:\\Old\\Demo");
  h.p.files.AddFile("C:\\Old\\Demo\\Uninstall.exe", "MZ");
  h.p.process.arguments = {"/D=D:\\Apps"};
  ASSERT_TRUE(h.Start());
  // The earlier installation's folder wins over the "/D=D:\Apps" on the command line.
  EXPECT_EQ(h.Text(kIdEdit1), "C:\\Old\\Demo");
  // The log names the kept folder and says the switch was passed over.
  EXPECT_NE(h.p.log.Text().find("Earlier installation in C:\\Old\\Demo: installing over it there (it fixes the "
                                "folder; the command line's destination is passed over)"),
            std::string::npos)
      << h.p.log.Text();
}

// The whole program, unattended over an earlier installation whose
// uninstaller leaves it registered: no box, our uninstaller started once
// with "/s" and the log that the command line started, and the end with 1
// and its reason in that log.
TEST(UnattendedUpgrade, AnInstallationLeftByItsUninstallerEndsTheRunWithOne) {
  test::WizardHarness h;
  h.setup = "DisableUpdate=1\r\n";
  h.Package();
  h.p.registry.Set(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo",
                   "UninstallString", "C:\\Old\\Demo\\Uninstall.exe");
  h.p.files.AddFolder("C:\\Old");
  h.p.files.AddFolder("C:\\Old\\Demo");
  h.p.files.AddFile("C:\\Old\\Demo\\Uninstall.exe", "MZ");
  // The uninstaller and its record exist, yet the registry entry stays after it runs, which is the
  // case under test.
  h.p.files.AddFile("C:\\Old\\Demo\\Uninstall.ini", "[General]\r\n");
  h.p.process.arguments = {"/s", "/suppressmsgboxes", "/log"};
  Platform services = h.p.Services();
  // h.Do returns false when the run ended, and h.exitCode then holds the code it ended with.
  const bool ended = !h.Do([&] { RunProgram(services); });
  ASSERT_TRUE(ended);
  EXPECT_EQ(h.exitCode, exit_code::kEndedBeforeInstall);
  EXPECT_TRUE(h.p.dialogs.shown.empty());
  ASSERT_EQ(h.p.process.started.size(), 1u);
  // The uninstaller gets "/s" and, quoted because of its blanks, the log path that
  // SettleCommandLine chose in C:\Temp, so both programs write one log.
  EXPECT_EQ(h.p.process.started[0].commandLine,
            "\"C:\\Old\\Demo\\Uninstall.exe\" /s \"/log=C:\\Temp\\Setup Log 2024-05-01 #001.txt\"");
  ASSERT_GE(h.p.log.lines.size(), 2u);
  // The reason comes just before the exit-code line.
  EXPECT_EQ(h.p.log.lines[h.p.log.lines.size() - 2],
            "Earlier installation: still registered after its uninstaller ran (C:\\Old\\Demo\\Uninstall.exe): ending");
  EXPECT_EQ(h.p.log.lines.back(), "Exit code 1");
  // The ended run leaves no work folder behind.
  EXPECT_FALSE(h.WorkFolderLeft());
}

}  // namespace
}  // namespace qz
