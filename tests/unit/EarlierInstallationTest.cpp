// Start-up meets an earlier installation of the application.
#include <gtest/gtest.h>

#include "WizardHarness.h"
#include "app/EarlierInstallation.h"

namespace qz {
namespace {

using test::WizardHarness;

// The earlier installation is found through this uninstall entry under the local machine root.
// Each test that wants one writes its UninstallString here.
constexpr const char* kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo";
// The uninstaller's folder, C:\Apps\Old Demo, is the folder the tests expect to be offered for the
// new installation and to be used as the uninstaller's working folder (with a trailing backslash).
constexpr const char* kUninstaller = "C:\\Apps\\Old Demo\\Uninstall.exe";

// Builds a complete earlier installation: the registry entry and the file it names, with content
// "MZ". A test that wants an entry whose file is missing sets only the registry value instead.
void Register(WizardHarness& h) {
  h.p.registry.Set(RegistryRoot::LocalMachine, kKey, "UninstallString", kUninstaller);
  h.p.files.AddFile(kUninstaller, "MZ");
}

// UpgradeMode=1 makes start-up ignore the registered installation. No box is shown, the default
// folder C:\Demo is offered, and the folder and group controls stay editable.
TEST(EarlierInstallationTest, NothingHappensInUpgradeMode) {
  WizardHarness h;
  h.setup = "UpgradeMode=1\r\nDialogDestinationFolder=1\r\nProgramGroup=Demo\r\n";
  Register(h);
  ASSERT_TRUE(h.Start());
  EXPECT_TRUE(h.p.dialogs.shown.empty());
  EXPECT_EQ(h.Text(kIdEdit1), "C:\\Demo");
  EXPECT_TRUE(h.C(kIdEdit1).Enabled());
  EXPECT_TRUE(h.C(kIdComboBox1).Enabled());
}

// Each case starts with only the welcome page on. A case that ends must make Start return false,
// exit with kEndedBeforeInstall, show exactly one warning box without an owner window, and leave
// no work folder behind.
TEST(EarlierInstallationTest, AnUpdateWithoutAnInstallationEnds) {
  struct Case {
    const char* what;
    const char* setup;
    bool registered;  // an entry whose file is missing
    bool ends;
  } cases[] = {
      {"DisableUpdate missing counts as true", "", false, true},
      {"entry without its file", "DisableUpdate=1\r\n", true, true},
      {"updates allowed", "DisableUpdate=0\r\n", false, false},
  };
  for (const Case& c : cases) {
    WizardHarness h;
    // DialogWelcome=1 gives a case that goes on a page to stop at, so its Start returns true.
    h.setup = std::string(c.setup) + "DialogWelcome=1\r\n";
    // Only the registry value is written, without AddFile, so the entry names a missing file and
    // the run still finds nothing to update.
    if (c.registered) h.p.registry.Set(RegistryRoot::LocalMachine, kKey, "UninstallString", kUninstaller);
    EXPECT_EQ(h.Start(), !c.ends) << c.what;
    // A case that goes on has nothing more to check here.
    if (!c.ends) continue;
    EXPECT_EQ(h.exitCode, exit_code::kEndedBeforeInstall) << c.what;
    ASSERT_EQ(h.p.dialogs.shown.size(), 1u) << c.what;
    EXPECT_EQ(h.LastBox(), "English no Demo to update") << c.what;
    EXPECT_EQ(h.p.dialogs.shown[0].caption, "Setup - Demo 2.0");
    EXPECT_EQ(h.p.dialogs.shown[0].flags, mb::kOk | mb::kIconWarning);
    EXPECT_EQ(h.p.dialogs.shown[0].owner, nullptr);
    EXPECT_FALSE(h.WorkFolderLeft()) << c.what;
  }
}

// PromptUninstall=0: the new installation goes into the earlier one's
// folder, and keeps its Start-menu group when that lay in the programs menu
// this setup uses.
TEST(EarlierInstallationTest, InstallingOverKeepsTheFolderAndTheGroup) {
  // groupDir is the ProgramGroupDir written to Uninstall.ini beside the uninstaller, or null for
  // no record. groups is the expected combo box item list, whose first item is also its text.
  // groupFixed means the recorded group was taken, which disables the combo box and check box 2.
  struct Case {
    const char* what;
    const char* allUsers;
    const char* groupDir;
    std::vector<std::string> groups;
    bool groupFixed;
  } cases[] = {
      {"all users' group", "1", "c:\\programdata\\START MENU\\Programs\\Old Tools",
       {"Old Tools"}, true},
      {"the user's menu, but the group lay in all users'", "0", "C:\\ProgramData\\Start Menu\\Programs\\Old Tools",
       {"Demo", "Accessories\\Demo"}, false},
      {"the user's group", "0", "C:\\Users\\ann\\Start Menu\\Programs\\Old Tools", {"Old Tools"}, true},
      {"no group recorded", "0", nullptr, {"Demo", "Accessories\\Demo"}, false},
      {"no group recorded, all users' menu", "1", nullptr, {"Demo", "Shared Tools\\Demo"}, false},
      {"the user's group, its path in other letters", "0", "C:\\USERS\\ANN\\start menu\\PROGRAMS\\Old Tools",
       {"Old Tools"}, true},
      // A group that leads out of the menu is not taken.
      {"\"..\" steps out of the menu", "0", "C:\\Users\\ann\\Start Menu\\Programs\\..\\..\\..\\..\\Windows\\System32",
       {"Demo", "Accessories\\Demo"}, false},
      {"\"..\" inside the group", "0", "C:\\Users\\ann\\Start Menu\\Programs\\Tools\\..\\..\\x",
       {"Demo", "Accessories\\Demo"}, false},
      {"\"..\" with slashes", "0", "C:\\Users\\ann\\Start Menu\\Programs\\Tools/../../x",
       {"Demo", "Accessories\\Demo"}, false},
      {"a root after the menu", "0", "C:\\Users\\ann\\Start Menu\\Programs\\\\Windows",
       {"Demo", "Accessories\\Demo"}, false},
      {"a drive after the menu", "0", "C:\\Users\\ann\\Start Menu\\Programs\\D:\\Tools",
       {"Demo", "Accessories\\Demo"}, false},
      {"a name with dots is a name", "0", "C:\\Users\\ann\\Start Menu\\Programs\\Old..Tools",
       {"Old..Tools"}, true},
  };
  // Every case creates an Accessories folder in the user's programs menu and a Shared Tools folder
  // in all users' menu. When the recorded group is not taken, the items are Demo plus Demo under
  // the folder of the menu that AllUsersMenu selects.
  for (const Case& c : cases) {
    WizardHarness h;
    h.setup = std::string("PromptUninstall=0\r\nDialogDestinationFolder=1\r\nProgramGroup=Demo\r\nAllUsersMenu=") +
              c.allUsers + "\r\n";
    h.p.files.AddFolder("C:\\Users\\ann\\Start Menu\\Programs\\Accessories");
    h.p.files.AddFolder("C:\\ProgramData\\Start Menu\\Programs\\Shared Tools");
    Register(h);
    if (c.groupDir)
      h.p.files.AddFile("C:\\Apps\\Old Demo\\Uninstall.ini", std::string("[General]\r\nProgramGroupDir=") + c.groupDir);
    ASSERT_TRUE(h.Start()) << c.what;
    EXPECT_TRUE(h.p.dialogs.shown.empty()) << c.what;
    // Installing over locks the destination: the earlier folder is shown, the edit and kIdButton4
    // are disabled, and kIdLabel6 stays empty.
    EXPECT_EQ(h.Text(kIdEdit1), "C:\\Apps\\Old Demo") << c.what;
    EXPECT_FALSE(h.C(kIdEdit1).Enabled()) << c.what;
    EXPECT_FALSE(h.C(kIdButton4).Enabled()) << c.what;
    EXPECT_EQ(h.Text(kIdLabel6), "") << c.what << ": no Browse hint without Browse";
    EXPECT_EQ(h.C(kIdComboBox1).Items(), c.groups) << c.what;
    // The selected group is always the first item, whether that is the recorded group or the
    // default Demo.
    EXPECT_EQ(h.Text(kIdComboBox1), c.groups.front()) << c.what;
    EXPECT_EQ(h.C(kIdComboBox1).Enabled(), !c.groupFixed) << c.what;
    EXPECT_EQ(h.C(kIdCheckBox2).Enabled(), !c.groupFixed) << c.what;
  }
}

// Without DisableUpdate in the setup, an earlier installation brings the Yes/No question. No ends
// the run before any process is started.
TEST(EarlierInstallationTest, RefusingToUninstallEnds) {
  WizardHarness h;
  h.setup = "DialogWelcome=1\r\n";
  Register(h);
  h.p.dialogs.answers = {mb::kIdNo};
  EXPECT_FALSE(h.Start());
  EXPECT_EQ(h.exitCode, exit_code::kEndedBeforeInstall);
  ASSERT_EQ(h.p.dialogs.shown.size(), 1u);
  EXPECT_EQ(h.LastBox(), "English earlier Demo found");
  EXPECT_EQ(h.p.dialogs.shown[0].flags, mb::kYesNo | mb::kIconWarning);
  EXPECT_EQ(h.p.dialogs.shown[0].caption, "Setup - Demo 2.0");
  EXPECT_TRUE(h.p.process.started.empty());
  EXPECT_FALSE(h.WorkFolderLeft());
}

// Yes: the uninstaller runs and is waited for, then its helper process;
// the question comes back while the installation is still there.
TEST(EarlierInstallationTest, UninstallingFirstRunsTheUninstallerUntilTheInstallationIsGone) {
  WizardHarness h;
  h.setup = "DisableUpdate=0\r\nDialogWelcome=1\r\n";
  Register(h);
  // One Yes for each time the question comes back while the entry is still registered.
  h.p.dialogs.answers = {mb::kIdYes, mb::kIdYes};
  int uninstallerRuns = 0;
  // Every start reports success, but only the second changes the registry and process list. The
  // first run therefore leaves the installation in place and the question is asked again.
  h.p.process.onStart = [&](const std::string&) {
    // The first run is abandoned; the second removes the entry and leaves
    // its helper running for two more looks.
    if (++uninstallerRuns == 2) {
      // An empty UninstallString counts as no earlier installation.
      h.p.registry.Set(RegistryRoot::LocalMachine, kKey, "UninstallString", "");
      // A running QZUninstall.exe keeps the wizard waiting after the uninstaller itself has
      // finished.
      h.p.processes.processes = std::vector<ProcessEntry>{{1, "QZUninstall.exe"}};
    }
    return true;
  };
  int looks = 0;
  // Each pump after the finishing run counts one look, and the helper is gone from the process
  // list at the second.
  h.p.pump.onPump = [&] {
    if (uninstallerRuns == 2 && ++looks == 2) h.p.processes.processes = std::vector<ProcessEntry>{};
  };
  ASSERT_TRUE(h.Start());
  EXPECT_EQ(h.p.dialogs.shown.size(), 2u);
  ASSERT_EQ(h.p.process.started.size(), 2u);
  // The uninstaller is started quoted, followed by a space and no arguments.
  EXPECT_EQ(h.p.process.started[0].commandLine, "\"C:\\Apps\\Old Demo\\Uninstall.exe\" ");
  EXPECT_EQ(h.p.process.started[0].show, show_window::kNormal);
  // 300 ms after the abandoned run; after the finished one, two looks at
  // the helper and the last 300 ms.
  EXPECT_EQ(h.p.pump.slept, 300u + 2 * 300u + 300u);
  // With the earlier installation gone, start-up goes on to the welcome page, page 2.
  EXPECT_EQ(h.Page(), 2);
}

// An uninstaller that cannot be started changes nothing: the installation
// is still registered, so the question comes again; No then ends.
TEST(EarlierInstallationTest, AnUninstallerThatCannotStartBringsTheQuestionBack) {
  WizardHarness h;
  h.setup = "DialogWelcome=1\r\n";
  Register(h);
  h.p.dialogs.answers = {mb::kIdYes, mb::kIdNo};
  // Every start fails, so the registry entry always stays.
  h.p.process.onStart = [](const std::string&) { return false; };
  EXPECT_FALSE(h.Start());
  EXPECT_EQ(h.exitCode, exit_code::kEndedBeforeInstall);
  ASSERT_EQ(h.p.dialogs.shown.size(), 2u);
  EXPECT_EQ(h.p.dialogs.shown[1].text, "English earlier Demo found");
  EXPECT_EQ(h.p.process.started.size(), 1u) << "one attempt per Yes";
  EXPECT_FALSE(h.WorkFolderLeft());
}

// "/s /suppressmsgboxes": uninstalling first is answered Yes without a box;
// our own uninstaller (a record beside it) runs silently into this run's
// log, any other as it stands; an installation still there afterwards ends
// the run, which nobody could otherwise answer.
TEST(EarlierInstallationTest, UnattendedTheEarlierInstallationIsUninstalledFirst) {
  // Our own uninstaller gets /s and the run's log file, quoted together as one argument, so that
  // its lines go into the same log.
  constexpr const char* kOurs = "\"C:\\Apps\\Old Demo\\Uninstall.exe\" /s \"/log=C:\\Logs\\deploy.log\"";
  struct Case {
    const char* what;
    const char* setup;
    bool record;         // Uninstall.ini beside the uninstaller
    bool logged;         // "/log=C:\Logs\deploy.log"
    bool removes;        // the uninstaller removes the entry
    bool starts;         // the uninstaller can be started
    const char* started; // its command line
    bool installs;
    const char* logLine;
  } cases[] = {
      {"ours, with the run's log", "DisableUpdate=0\r\n", true, true, true, true, kOurs, true,
       "Earlier installation: removed by its uninstaller; installing in its place"},
      {"ours, no log", "DisableUpdate=0\r\n", true, false, true, true, "\"C:\\Apps\\Old Demo\\Uninstall.exe\" /s",
       true, nullptr},
      {"not ours: started bare", "DisableUpdate=0\r\n", false, true, true, true,
       "\"C:\\Apps\\Old Demo\\Uninstall.exe\" ", true,
       "Earlier installation: running its uninstaller C:\\Apps\\Old Demo\\Uninstall.exe"},
      {"an update-only package installs after the uninstall it asked for", "DisableUpdate=1\r\n", true, true, true,
       true, kOurs, true, "Earlier installation: removed by its uninstaller; installing in its place"},
      {"still registered afterwards", "DisableUpdate=0\r\n", true, true, false, true, kOurs, false,
       "Earlier installation: still registered after its uninstaller ran (C:\\Apps\\Old Demo\\Uninstall.exe): "
       "ending"},
      {"not ours and still registered", "DisableUpdate=1\r\n", false, true, false, true,
       "\"C:\\Apps\\Old Demo\\Uninstall.exe\" ", false,
       "Earlier installation: still registered after its uninstaller ran (C:\\Apps\\Old Demo\\Uninstall.exe): "
       "ending"},
      {"cannot be started", "DisableUpdate=0\r\n", true, true, false, false, kOurs, false,
       "Earlier installation: its uninstaller could not be started: error 2: The system cannot find the file "
       "specified"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WizardHarness h;
    h.setup = c.setup;
    Register(h);
    if (c.record) h.p.files.AddFile("C:\\Apps\\Old Demo\\Uninstall.ini", "[General]\r\n");
    // /s together with /suppressmsgboxes makes the run unattended. The log argument is added only
    // in the cases that log.
    h.p.process.arguments = {"/s", "/suppressmsgboxes"};
    if (c.logged) h.p.process.arguments.push_back("/log=C:\\Logs\\deploy.log");
    // A logging case opens the log at the named file; the other cases only mark it started.
    if (c.logged)
      h.p.log.Start(LogRequest{true, "C:\\Logs\\deploy.log"}, "C:\\Temp", "Setup");
    else
      h.p.log.started = true;  // the lines are kept, but no file is named
    // As the case says, the uninstaller's run either removes the entry or leaves it, and its start
    // either succeeds or fails.
    h.p.process.onStart = [&](const std::string&) {
      if (c.removes) h.p.registry.Set(RegistryRoot::LocalMachine, kKey, "UninstallString", "");
      return c.starts;
    };
    // Start is false in every case, whether the run installed through to kCompleted or ended
    // early.
    EXPECT_FALSE(h.Start());
    EXPECT_TRUE(h.p.dialogs.shown.empty()) << "no box: " << h.LastBox();
    ASSERT_EQ(h.p.process.started.size(), 1u) << "one run of the uninstaller, never a loop";
    EXPECT_EQ(h.p.process.started[0].commandLine, c.started);
    EXPECT_EQ(h.p.process.started[0].workingFolder, "C:\\Apps\\Old Demo\\");
    EXPECT_EQ(h.installer.runs, c.installs ? 1 : 0);
    EXPECT_EQ(h.exitCode, c.installs ? exit_code::kCompleted : exit_code::kEndedBeforeInstall);
    if (!c.installs) {
      EXPECT_FALSE(h.WorkFolderLeft());
    }
    if (c.logLine) {
      // Each expected line must appear whole, ended by a newline.
      EXPECT_NE(h.p.log.Text().find(std::string(c.logLine) + "\n"), std::string::npos) << h.p.log.Text();
    }
  }
}

// Without "/suppressmsgboxes" the question is asked, silent or not; and
// once the user had the earlier installation removed, an update-only
// package goes on instead of ending with "nothing to update".
TEST(EarlierInstallationTest, AttendedTheQuestionIsAskedAndAnUpdateGoesOnAfterTheUninstall) {
  // Every case is an update-only package with a record beside the uninstaller, and an uninstaller
  // that removes the entry once started.
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int answer;
    bool goesOn;
  } cases[] = {
      {"silent without suppressing the boxes, No", {"/s"}, mb::kIdNo, false},
      {"suppressing without /s is no unattended run", {"/suppressmsgboxes"}, mb::kIdNo, false},
      {"the wizard, Yes", {}, mb::kIdYes, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WizardHarness h;
    h.setup = "DisableUpdate=1\r\nDialogWelcome=1\r\n";
    Register(h);
    h.p.files.AddFile("C:\\Apps\\Old Demo\\Uninstall.ini", "[General]\r\n");
    h.p.process.arguments = c.arguments;
    h.p.dialogs.answers = {c.answer};
    h.p.process.onStart = [&](const std::string&) {
      h.p.registry.Set(RegistryRoot::LocalMachine, kKey, "UninstallString", "");
      return true;
    };
    // Only the wizard answered Yes goes on. No ends the run before any process starts.
    EXPECT_EQ(h.Start(), c.goesOn);
    ASSERT_EQ(h.p.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.p.dialogs.shown[0].text, "English earlier Demo found");
    if (!c.goesOn) {
      EXPECT_EQ(h.exitCode, exit_code::kEndedBeforeInstall);
      EXPECT_TRUE(h.p.process.started.empty());
      continue;
    }
    ASSERT_EQ(h.p.process.started.size(), 1u);
    EXPECT_EQ(h.p.process.started[0].commandLine, "\"C:\\Apps\\Old Demo\\Uninstall.exe\" ") << "as a person runs it";
    EXPECT_EQ(h.Page(), 2);
  }
}

// Message 25 gets a %d that the application name cannot fill and a <#> marker. The box shows "No
// %d here\r\nbye\r\nDemo": the marker became a line break and the name was put on its own line
// instead of into %d.
TEST(EarlierInstallationTest, AMessageThatCannotTakeItsArgumentIsShownAsItStands) {
  WizardHarness h;
  h.setup = "DialogWelcome=1\r\n";
  // Only an English language is offered, a std::string copy of the test text that the next lines
  // edit in place.
  h.languages = {{"English", test::LanguageText("English") + ""}};
  std::string& text = h.languages[0].second;
  // The 26 characters replaced are exactly "25=English no %s to update", found by text.find.
  text.replace(text.find("25=English no %s to update"), 26, "25=No %d here<#>bye");
  EXPECT_FALSE(h.Start());
  EXPECT_EQ(h.LastBox(), "No %d here\r\nbye\r\nDemo");
  EXPECT_EQ(h.exitCode, exit_code::kEndedBeforeInstall);
}

}  // namespace
}  // namespace qz
