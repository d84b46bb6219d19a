// Every action line of an install run ends in one of four log wordings, and
// the exit code follows: "done" and "skipped: <why>" (the line did what it
// says) leave 0; "passed over: <why>" (it could not) and "FAILED: <cause>"
// (the system's code and text, or the reason in plain words) make it 3.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Finish.h"
#include "doubles/RunHarness.h"
#include "run/ActionFields.h"

namespace qz {
namespace {

// The machine-wide environment key. Each environment case creates it, or denies writes to it, as
// it needs. The "key missing" case leaves it out to get error 2.
constexpr const char* kEnvironment = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// One action line written as entry 0 of its section, with its fields joined by "*?". Also a setup
// step run on the harness before the run, and the outcome and exit code the run must produce.
struct LineCase {
  const char* name;
  const char* section;
  std::string line;
  // Runs after the package is built and the fifth check box is hidden, so it can undo either.
  std::function<void(test::RunHarness&)> arrange;
  std::string outcome;  // what follows " -> " in the line's log entry
  // 0 for done, skipped and recorded for the uninstallation; 3 for passed over and FAILED.
  int exitCode;
};

// For cases that need no setup; it converts to the std::function field.
void Nothing(test::RunHarness&) {}

// Each section has a done case, a case one or more fields short, and failure cases. The short
// case's message names the count found and the count needed: Shortcuts 8, Registry 7, INI 6,
// Extensions 5, Environments 4, Others 3, Commands 5. Wrong words in a field, such as a
// case-mismatched "font" or "append", are passed over, not failed.
std::vector<LineCase> Cases() {
  using H = test::RunHarness;
  // Captured by value in the lambdas that preset keys or deny writes under the current user's
  // root.
  const RegistryRoot user = RegistryRoot::CurrentUser;
  return {
      // [Shortcuts]
      {"shortcut", "Shortcuts", "<InstallDir>\\a.lnk*?C:\\x.exe*?d*?*?*?*?0*?Normal", Nothing, "done", 0},
      {"shortcut, 7 fields", "Shortcuts", "<InstallDir>\\a.lnk*?C:\\x.exe*?d*?*?*?*?0", Nothing,
       "passed over: 7 fields, 8 needed", 3},
      {"shortcut left out", "Shortcuts", "<ProgramGroup>\\a.lnk*?C:\\x.exe*?d*?*?*?*?0*?Normal",
       [](H& h) { h.C(kIdCheckBox2).SetChecked(true); }, "skipped: left out on the Start-menu page", 0},
      {"shortcut folder denied", "Shortcuts", "C:\\Links\\sub\\a.lnk*?C:\\x.exe*?d*?*?*?*?0*?Normal",
       [](H& h) { h.p.files.failCreateDirectory.insert("c:\\links"); },
       "FAILED: the folder C:\\Links could not be created: error 5: Access is denied", 3},
      {"shortcut, no link object", "Shortcuts", "<InstallDir>\\a.lnk*?C:\\x.exe*?d*?*?*?*?0*?Normal",
       [](H& h) { h.p.links.linkObjectAvailable = false; },
       "FAILED: the shell's link object could not be made: error 0x80040154", 3},
      // [Registry]
      {"registry value", "Registry", "HKEY_CURRENT_USER*?Software\\Demo*?N*?REG_DWORD*?$10*?Yes*?Yes", Nothing,
       "done", 0},
      {"registry, 6 fields", "Registry", "HKEY_CURRENT_USER*?Software\\Demo*?N*?REG_SZ*?v*?Yes", Nothing,
       "passed over: 6 fields, 7 needed", 3},
      {"registry key denied", "Registry", "HKEY_CURRENT_USER*?Software\\Locked\\Demo*?N*?REG_SZ*?v*?Yes*?Yes",
       [user](H& h) { h.p.registry.DenyWrites(user, "Software\\Locked"); },
       "FAILED: the key HKEY_CURRENT_USER\\Software\\Locked could not be created: error 5: Access is denied", 3},
      {"registry value refused with another code", "Registry",
       "HKEY_CURRENT_USER*?Software\\Gone*?N*?REG_SZ*?v*?Yes*?Yes",
       [user](H& h) {
         // The key exists first, so the failure comes at writing the value. The log then shows the
         // bare code with no text.
         h.p.registry.MakeKey(user, "Software\\Gone");
         h.p.registry.DenyWrites(user, "Software\\Gone", 1018);  // ERROR_KEY_DELETED
       },
       "FAILED: the value could not be written: error 1018", 3},
      {"registry DWORD no number", "Registry", "HKEY_CURRENT_USER*?Software\\Demo*?N*?REG_DWORD*?16 entries*?Yes*?Yes",
       Nothing, "FAILED: the data 16 entries is no number for REG_DWORD", 3},
      {"registry binary no hex", "Registry", "HKEY_CURRENT_USER*?Software\\Demo*?N*?REG_BINARY*?0G*?Yes*?Yes", Nothing,
       "FAILED: the data 0G is no list of hexadecimal byte pairs for REG_BINARY (at most 4096 bytes)", 3},
      {"registry type unknown", "Registry", "HKEY_CURRENT_USER*?Software\\Demo*?N*?REG_QWORD*?1*?Yes*?Yes", Nothing,
       "passed over: type \"REG_QWORD\" unknown", 3},
      {"registry value kept", "Registry", "HKEY_CURRENT_USER*?Software\\Demo*?N*?REG_SZ*?new*?No*?Yes",
       [user](H& h) { h.p.registry.Set(user, "Software\\Demo", "N", "old"); },
       "skipped: the value exists and is not overwritten", 0},
      // [INI]
      {"INI value", "INI", "C:\\Media\\a.ini*?S*?K*?V*?Yes*?Yes", Nothing, "done", 0},
      {"INI, 5 fields", "INI", "<InstallDir>\\a.ini*?S*?K*?V*?Yes", Nothing, "passed over: 5 fields, 6 needed", 3},
      {"INI folder missing", "INI", "Q:\\nowhere\\a.ini*?S*?K*?V*?Yes*?No", Nothing,
       "FAILED: the value could not be written: error 3: The system cannot find the path specified", 3},
      {"INI value kept", "INI", "C:\\Media\\a.ini*?S*?K*?V*?No*?No",
       [](H& h) { h.p.files.AddFile("C:\\Media\\a.ini", "[S]\r\nK=old\r\n"); },
       "skipped: the value exists and is not overwritten", 0},
      // [Extensions]
      {"association", "Extensions", "abc*?C:\\x.exe*?Demo file*?*?0", Nothing, "done", 0},
      {"association, 3 fields", "Extensions", "abc*?C:\\x.exe*?Demo file", Nothing,
       "passed over: 3 fields, 5 needed", 3},
      {"association denied", "Extensions", "abc*?C:\\x.exe*?Demo file*?*?0",
       [](H& h) { h.p.registry.DenyWrites(RegistryRoot::ClassesRoot, "abcfile"); },
       "FAILED: the key HKEY_CLASSES_ROOT\\abcfile could not be written: error 5: Access is denied", 3},
      {"association left out", "Extensions", "abc*?C:\\x.exe*?Demo file*?*?0",
       [](H& h) {
         // Shown and unchecked, the association box marks the line as left out. Every other case
         // runs with this box hidden.
         h.C(kIdCheckBox5).SetVisible(true);
         h.C(kIdCheckBox5).SetChecked(false);
       },
       "skipped: left out on the Start-menu page", 0},
      // [Environments]
      {"environment", "Environments", "QZ_HOME*?C:\\Demo*?Overwrite*?Yes",
       [](H& h) { h.p.registry.MakeKey(RegistryRoot::LocalMachine, kEnvironment); }, "done", 0},
      {"environment, 3 fields", "Environments", "QZ_HOME*?C:\\Demo*?Overwrite", Nothing,
       "passed over: 3 fields, 4 needed", 3},
      {"environment mode unknown", "Environments", "QZ_HOME*?C:\\Demo*?append*?Yes",
       [](H& h) { h.p.registry.MakeKey(RegistryRoot::LocalMachine, kEnvironment); },
       "passed over: mode \"append\" unknown", 3},
      {"environment denied", "Environments", "QZ_HOME*?C:\\Demo*?Append*?Yes",
       [](H& h) {
         // The key exists but refuses writes, so the failure is at writing the variable, not the
         // error 2 of a missing key.
         h.p.registry.MakeKey(RegistryRoot::LocalMachine, kEnvironment);
         h.p.registry.DenyWrites(RegistryRoot::LocalMachine, kEnvironment);
       },
       "FAILED: the variable could not be written: error 5: Access is denied", 3},
      {"environment key missing", "Environments", "QZ_HOME*?C:\\Demo*?Prepend*?No", Nothing,
       "FAILED: the variable could not be written: error 2: The system cannot find the file specified", 3},
      {"environment remove missing", "Environments", "QZ_HOME*?*?Remove*?No",
       [](H& h) { h.p.registry.MakeKey(RegistryRoot::LocalMachine, kEnvironment); },
       "skipped: the variable does not exist", 0},
      {"environment remove denied", "Environments", "QZ_HOME*?*?Remove*?No",
       [](H& h) {
         // An existing value makes the removal go ahead and be refused. Without it the line is
         // skipped as "does not exist" with exit code 0.
         h.p.registry.SetValue(RegistryRoot::LocalMachine, kEnvironment, "QZ_HOME", StringValue("x"));
         h.p.registry.DenyWrites(RegistryRoot::LocalMachine, kEnvironment);
       },
       "FAILED: the variable could not be removed: error 5: Access is denied", 3},
      // [Others]
      {"font", "Others", "Font*?C:\\Media\\a.ttf*?No", [](H& h) { h.p.files.AddFile("C:\\Media\\a.ttf", "f"); },
       "done", 0},
      {"others, 2 fields", "Others", "Font*?C:\\Media\\a.ttf", Nothing, "passed over: 2 fields, 3 needed", 3},
      {"others file missing", "Others", "Font*?C:\\Media\\none.ttf*?No", Nothing, "FAILED: the file does not exist",
       3},
      {"others kind unknown", "Others", "font*?C:\\Media\\a.ttf*?No",
       [](H& h) { h.p.files.AddFile("C:\\Media\\a.ttf", "f"); }, "passed over: kind \"font\" unknown", 3},
      {"font refused", "Others", "Font*?C:\\Media\\a.ttf*?No",
       [](H& h) {
         // The file exists, so the existence check passes, and the registration call rejects the
         // font without a system code.
         h.p.files.AddFile("C:\\Media\\a.ttf", "f");
         h.p.registration.badFonts.push_back("C:\\Media\\a.ttf");
       },
       "FAILED: the system did not add the font (the system gave no error code)", 3},
      {"library does not load", "Others", "DLL/ActiveX*?C:\\Media\\a.dll*?No",
       [](H& h) {
         // The file exists, but loading the library fails. The log gives the system's code and
         // text.
         h.p.files.AddFile("C:\\Media\\a.dll", "MZ");
         h.p.registration.servers["C:\\Media\\a.dll"] = ServerCall::NotLoaded;
       },
       "FAILED: the library could not be loaded: error 193: %1 is not a valid Win32 application", 3},
      {"library without the entry", "Others", "DLL/ActiveX*?C:\\Media\\a.dll*?No",
       [](H& h) {
         // The library loads but lacks the registration entry; the message names the missing
         // export, with no code.
         h.p.files.AddFile("C:\\Media\\a.dll", "MZ");
         h.p.registration.servers["C:\\Media\\a.dll"] = ServerCall::NoEntry;
       },
       "FAILED: the library has no DllRegisterServer", 3},
      {"library refuses", "Others", "DLL/ActiveX*?C:\\Media\\a.dll*?No",
       [](H& h) {
         // The entry is called and fails; its result code is logged in hex with its text.
         h.p.files.AddFile("C:\\Media\\a.dll", "MZ");
         h.p.registration.servers["C:\\Media\\a.dll"] = ServerCall::Failed;
       },
       "FAILED: DllRegisterServer failed: error 0x80004005: Unspecified error", 3},
      {"type library refused", "Others", "Type Library*?C:\\Media\\a.tlb*?No",
       [](H& h) {
         // The failing result's code is set separately per path. It appears in hex with its text.
         h.p.files.AddFile("C:\\Media\\a.tlb", "TL");
         h.p.registration.typeLibraries["C:\\Media\\a.tlb"] = TypeLibraryResult::Failed;
         h.p.registration.codes["C:\\Media\\a.tlb"] = 0x80070005u;
       },
       "FAILED: the type library could not be registered: error 0x80070005: Access is denied", 3},
      {"wallpaper not taken", "Others", "Wallpaper*?C:\\Media\\a.bmp*?No",
       [](H& h) {
         // The file exists, but the wallpaper reload reports failure, so the line fails with no
         // code.
         h.p.files.AddFile("C:\\Media\\a.bmp", "BM");
         h.p.registration.wallpaperReloadSucceeds = false;
       },
       "FAILED: the system did not take the wallpaper", 3},
      // [Commands]
      {"command", "Commands", "C:\\Media\\x.exe*?*?Normal*?After Installation*?Yes*?", Nothing, "done", 0},
      {"command, 3 fields", "Commands", "C:\\Media\\x.exe*?*?Normal", Nothing, "passed over: 3 fields, 5 needed", 3},
      {"command stage unknown", "Commands", "C:\\Media\\x.exe*?*?Normal*?After Install*?Yes*?", Nothing,
       "passed over: stage \"After Install\" unknown", 3},
      {"command cannot start", "Commands", "<InstallDir>\\missing.exe*?*?Normal*?After Installation*?Yes*?",
       [](H& h) { h.p.process.startSucceeds = false; },
       "FAILED: C:\\Program Files\\Demo\\missing.exe could not be started: error 2: The system cannot find the file "
       "specified",
       3},
      {"command the shell refuses", "Commands", "http://example.invalid/*?*?Normal*?After Installation*?No*?",
       [](H& h) {
         // An address is handed to the shell, so a refused shell call fails with error 5. The
         // <InstallDir> case before it shows the expanded path in the message. The last two lines
         // end with 0: one is for another Windows, the other is recorded for the uninstallation.
         h.p.shell.executeSucceeds = false;
         h.p.shell.executeError = 5;
       },
       "FAILED: http://example.invalid/ could not be started: error 5: Access is denied", 3},
      {"command for the other Windows", "Commands", "C:\\Media\\x.exe*?*?Normal*?After Installation*?Yes*?x64",
       Nothing, "skipped: not for this Windows (x64)", 0},
      {"command for the uninstallation", "Commands", "C:\\Media\\x.exe*?*?Normal*?Before Uninstallation*?Yes*?",
       Nothing, "recorded for the uninstallation", 0},
  };
}

// Each case runs its one line through a whole install run and checks the line's single log entry
// and the exit code that follows.
TEST(LineOutcome, EachLineIsLoggedWithWhatBecameOfItAndTheExitCodeFollows) {
  for (const LineCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // A fresh harness per case, so no denial or preset file carries into the next case.
    test::RunHarness h;
    // The log is read below, so it is marked started before the run.
    h.p.log.started = true;
    // A package with no files whose only section is the case's section, holding the line as entry
    // 0.
    h.Package({}, "", Concat({"[", c.section, "]\r\n0=", c.line, "\r\n"}));
    // Hidden before arrange, so association lines are not treated as left out unless a case shows
    // the box again.
    h.C(kIdCheckBox5).SetVisible(false);
    c.arrange(h);
    ASSERT_TRUE(h.Run());

    // The same prefix the run writes: section in brackets, the line as given, then " -> ". The
    // rest of the matching entry is the outcome.
    const std::string head = Concat({"[", c.section, "] ", c.line, " -> "});
    std::vector<std::string> found;
    for (const std::string& line : h.p.log.lines)
      if (line.rfind(head, 0) == 0) found.push_back(line.substr(head.size()));
    // Exactly one entry per line, so a line logged twice or not at all fails. The whole log is
    // printed to help.
    ASSERT_EQ(found.size(), 1u) << h.p.log.Text();
    EXPECT_EQ(found[0], c.outcome);
    // The exit code is derived from the state the run leaves. One FAILED or passed over line is
    // enough for 3.
    EXPECT_EQ(CompletedExitCode(h.state), c.exitCode);
    // A failure shows its box with the language's text; the log keeps the
    // run's lines one line each.
    for (const std::string& line : h.p.log.lines) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
  }
}

// A file skipped after its extraction failed (answered Ignore) counts as
// well, and its log line carries the cabinet library's error with the
// system's code and text, on one line.
TEST(LineOutcome, AFileSkippedAfterAnErrorIsLoggedWithTheCauseAndMakesTheExitCodeThree) {
  // A folder sits at the target path, so extracting the file fails and the error box appears.
  test::RunHarness h;
  h.p.log.started = true;
  const std::string target = "C:\\Program Files\\Demo\\a.txt";
  h.Package({{"<InstallDir>\\a.txt", "data"}});
  h.p.files.AddFolder("C:\\Program Files\\Demo");
  h.p.files.AddFolder(target);  // a folder where the file goes
  // Ignore lets the run go on past the failed file. The file is then logged as passed over and
  // counts toward exit code 3.
  h.p.dialogs.answers = {mb::kIdIgnore};
  ASSERT_TRUE(h.Run());
  std::string logged;
  for (const std::string& line : h.p.log.lines)
    if (line.rfind("File " + target, 0) == 0) logged = line;
  // The prefix names the file, its overwrite mode, "new", and the reason. The cabinet error
  // follows.
  EXPECT_EQ(logged.rfind("File " + target + " [Overwrite]: new -> NOT installed (extraction failed, passed over): ", 0),
            0u)
      << logged;
  // The system code appears in decimal and in four-digit hex inside the same line.
  EXPECT_NE(logged.find("System error 5 [0x0005]"), std::string::npos) << logged;
  EXPECT_EQ(logged.find_first_of("\r\n"), std::string::npos) << logged;
  EXPECT_EQ(CompletedExitCode(h.state), 3);
}

// The lines start-up carries out count as well: a command before the
// installation that cannot be started, a variable too short.
TEST(LineOutcome, AStartUpLineThatFailsMakesTheExitCodeThreeThoughTheRunClearsItsOwnFlag) {
  // A default state exits 0. Either the start-up flag or the install flag alone makes 3, so a
  // cleared install flag cannot hide a start-up failure.
  SetupState state;
  EXPECT_EQ(CompletedExitCode(state), 0);
  state.StartupErrors = true;
  EXPECT_EQ(CompletedExitCode(state), 3);
  state.StartupErrors = false;
  state.InstallErrors = true;
  EXPECT_EQ(CompletedExitCode(state), 3);
}

}  // namespace
}  // namespace qz
