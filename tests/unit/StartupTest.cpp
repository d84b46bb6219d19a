/*
 * Drives the wizard's start-up from end to end against a test platform. Each test writes a program
 * file made of a padded stub image, an appended support cabinet and a closing number field, then
 * runs the form or the program entry. It then inspects the fake file system, dialogs, windows,
 * processes and log. The StartupTest fixture shares one platform and one form per test: SetUp
 * makes C:\Temp, then Start places the program file and runs the form. A thrown ProcessTerminated
 * stands for the process ending, carrying the exit code start-up chose, while WizardHarness tests
 * cover the silent path, switches, start-up commands and option boxes.
 */
#include <gtest/gtest.h>

#include "model/ControlIds.h"
#include "app/Form1.h"
#include "app/Program.h"
#include "doubles/PackageBytes.h"
#include "WizardHarness.h"
#include "doubles/TestPlatform.h"

namespace qz {
namespace {

using test::FakeCabinet;
using test::FakeEntry;

// Digits is the harness's number-field encoder. The "cut short" case appends Digits(kImage) so the
// file still ends in a field that points at kImage, while the cabinet before it is cut.
constexpr auto Digits = test::FieldDigits;

// Builds the support cabinet start-up needs: setup.ini with only the welcome and ready pages on,
// an English language file whose title uses <AppName>, and the two bitmaps. Damaged variants in
// later tests drop or replace the last entry, the header bitmap.
FakeCabinet SupportFiles() {
  return FakeCabinet{"",
                     {{"setup.ini", "[Setup]\r\nAppName=Demo\r\nDisableUpdate=0\r\nDialogWelcome=1\r\nDialogReady=1\r\n"},
                      {"English.lng",
                       "[Title]\r\n0=<AppName> Setup\r\n[Buttons]\r\n0=< Back\r\n1=Next >\r\n2=Cancel\r\n"},
                      {"qzwizard.bmp", "BM wizard"},
                      {"qzheader.bmp", "BM header"}}};
}

// A stub padded to the first-guess offset, as qzpack writes it.
constexpr std::size_t kImage = 253440;
// No [Files] lines, no payload: a whole package.
std::string ProgramFile(const std::string& cabinet, std::size_t image = kImage) {
  // The empty third argument gives a program with nothing after the support cabinet.
  return test::ProgramFileBytes(image, cabinet, "");
}

class StartupTest : public ::testing::Test {
 protected:
  test::TestPlatform p;
  // Declared after p and before form, so member initialisation builds the form from services taken
  // from an already constructed TestPlatform.
  Platform services = p.Services();
  TForm1 form{services};

  // Start-up makes its work folder below C:\Temp, so every test needs the folder to exist first.
  void SetUp() override { p.files.AddFolder("C:\\Temp"); }

  // Runs the program's start; returns the exit code when it ended the process.
  std::optional<int> Start(const std::string& program) {
    // programPath is the path start-up reads itself from, so the package must be written there
    // before the form runs.
    p.files.AddFile(p.process.programPath, program);
    try {
      // RunForm returning normally means start-up left the window running. Tests that close the
      // window later read form.ExitCode instead.
      p.windows.RunForm(form, FormDesign{kWizardWindowClass, "Setup", 500, 362});
      return std::nullopt;
    } catch (const test::ProcessTerminated& end) {
      return end.exitCode;
    }
  }
  std::set<std::string> TempContents() {
    auto paths = p.files.PathsBelow("C:\\Temp");
    // PathsBelow includes the folder itself, in lower case, so erasing it leaves only what
    // start-up created.
    paths.erase("c:\\temp");
    return paths;
  }
};

TEST_F(StartupTest, FindsAPackageBehindALongerStubThroughTheTrailer) {
  const std::string cabinet = SupportFiles().Serialize();
  // 260000 lies past the first-guess offset kImage, so the package can only be found through the
  // number field at the end.
  ASSERT_EQ(Start(ProgramFile(cabinet, 260000)), std::nullopt);
  EXPECT_EQ(p.files.Data(form.Work().Path() + "\\setup.cab"), cabinet);
  // The cursor counts the stub, 10 more bytes and the support cabinet. With a 260000-byte stub and
  // a 300-byte cabinet it would be 260310.
  EXPECT_EQ(form.PayloadCursor(), static_cast<std::int32_t>(260000 + 10 + cabinet.size()));
}

TEST_F(StartupTest, UnpacksTheSupportFilesAndLoadsThePictures) {
  const std::string cabinet = SupportFiles().Serialize();
  ASSERT_EQ(Start(ProgramFile(cabinet)), std::nullopt);
  const std::string work = form.Work().Path();
  for (const char* name : {"setup.cab", "setup.ini", "English.lng", "qzwizard.bmp", "qzheader.bmp"})
    EXPECT_TRUE(p.files.FileExists(work + "\\" + name)) << name;
  EXPECT_EQ(p.files.Data(work + "\\setup.cab"), cabinet);
  EXPECT_EQ(form.PayloadCursor(), static_cast<std::int32_t>(kImage + 10 + cabinet.size()));
  // Both pictures are loaded from the unpacked copies in the work folder: Image1 gets the wizard
  // bitmap and Image2 the header bitmap.
  EXPECT_EQ(p.windows.controls.at(kIdImage1)->Picture(), work + "\\qzwizard.bmp");
  EXPECT_EQ(p.windows.controls.at(kIdImage2)->Picture(), work + "\\qzheader.bmp");
  EXPECT_TRUE(p.dialogs.shown.empty());
  EXPECT_EQ(p.files.OpenHandles(), 0);  // the program file is closed again
  // Start-up pumps messages at least twice while it unpacks.
  EXPECT_GE(p.pump.pumps, 2);
}

TEST_F(StartupTest, TheWorkFolderIsMadePrivate) {
  ASSERT_EQ(Start(ProgramFile(SupportFiles().Serialize())), std::nullopt);
  std::string work = form.Work().Path();
  // privateFolders holds lower-cased paths, so the work path is lowered byte by byte before the
  // comparison.
  for (char& c : work) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(p.files.privateFolders, std::set<std::string>{work});
}

// Every name taken beforehand (by a process of the same user, say): a true
// message, not "corrupted", and nothing unpacked anywhere.
TEST_F(StartupTest, WhenNoWorkFolderCanBeMadeSetupSaysSoAndEnds) {
  // Takes QZTMP000 to QZTMP999, alternating files and folders, so a name is refused whichever kind
  // holds it. For n = 7, to_string(1007).substr(1) gives "007".
  for (int n = 0; n < 1000; ++n) {
    const std::string digits = std::to_string(1000 + n).substr(1);
    if (n % 2) p.files.AddFolder("C:\\Temp\\QZTMP" + digits);
    else p.files.AddFile("C:\\Temp\\QZTMP" + digits, "planted");
  }
  const std::set<std::string> before = p.files.PathsBelow("C:\\Temp");
  // Marks the log as started so start-up's failure line reaches the log text checked below.
  p.log.started = true;
  EXPECT_EQ(Start(ProgramFile(SupportFiles().Serialize())), exit_code::kEndedBeforeInstall);
  ASSERT_EQ(p.dialogs.shown.size(), 1u);
  EXPECT_EQ(p.dialogs.shown[0].text, "Setup cannot create its temporary folder in C:\\Temp.");
  EXPECT_EQ(p.dialogs.shown[0].flags, mb::kOk | mb::kIconError);
  EXPECT_EQ(p.files.PathsBelow("C:\\Temp"), before) << "nothing unpacked, nothing removed";
  EXPECT_TRUE(p.files.privateFolders.empty());
  // Start-up gives up after 20 names, well inside the 1000 planted. No line mentions the package,
  // because it was never read.
  EXPECT_NE(p.log.Text().find("Work folder: none could be created in C:\\Temp (20 names tried)\n"), std::string::npos);
  EXPECT_EQ(p.log.Text().find("Package"), std::string::npos);
}

TEST_F(StartupTest, FrameHasTheThreeButtonsInTheLanguageWithBackHidden) {
  Start(ProgramFile(SupportFiles().Serialize()));
  EXPECT_EQ(p.windows.caption, "Demo Setup");
  // The title "<AppName> Setup" gives the caption "Demo Setup", while AppTitle holds "Demo " with
  // its trailing space.
  EXPECT_EQ(form.AppTitle(), "Demo ");
  EXPECT_EQ(form.C(kIdBtnBack).Text(), "< Back");
  EXPECT_EQ(form.C(kIdBtnNext).Text(), "Next >");
  EXPECT_EQ(form.C(kIdBtnCancel).Text(), "Cancel");
  EXPECT_FALSE(form.C(kIdBtnBack).Visible());
  EXPECT_TRUE(form.C(kIdBtnNext).CanFocus());
  EXPECT_TRUE(form.C(kIdBtnCancel).CanFocus());
  // The hidden Back button cannot take focus, while Next and Cancel can.
  EXPECT_FALSE(form.C(kIdBtnBack).CanFocus());
  EXPECT_FALSE(form.FirstActivation());  // the first activation has happened
}

TEST_F(StartupTest, ClosingTheWindowRemovesTheWorkFolder) {
  Start(ProgramFile(SupportFiles().Serialize()));
  ASSERT_TRUE(p.files.DirectoryExists(form.Work().Path()));
  // The Yes answer confirms the cancel question, which lets the window close.
  p.dialogs.answers = {mb::kIdYes};
  p.windows.Click(kIdBtnCancel);
  EXPECT_FALSE(p.windows.open);
  // Closing removes the work folder together with everything unpacked into it, leaving C:\Temp
  // empty.
  EXPECT_TRUE(TempContents().empty());
  EXPECT_EQ(form.ExitCode(), exit_code::kEndedBeforeInstall);
}

TEST_F(StartupTest, DamagedPackagesEndWithTheCorruptedMessageAndNothingLeft) {
  // noHeader drops the last entry, the header bitmap. badPicture keeps that entry but with data
  // that does not load as a bitmap.
  FakeCabinet noHeader = SupportFiles();
  noHeader.entries.pop_back();
  FakeCabinet badPicture = SupportFiles();
  badPicture.entries.back().data = "not a bitmap";
  const std::string good = ProgramFile(SupportFiles().Serialize());
  const std::string longStub = ProgramFile(SupportFiles().Serialize(), 260000);  // found by the trailer
  std::string corrupted = good;
  corrupted.replace(kImage + 12, 8, "XXXXXXXX");  // inside the cabinet's header
  struct Case {
    const char* what;
    std::string program;
    bool folderMade;  // the damage shows after the work folder was made
  } cases[] = {
      {"nothing appended", std::string(300000, 'M'), false},
      {"cut short", good.substr(0, kImage + 100) + Digits(kImage), false},
      {"trailer garbled", longStub.substr(0, longStub.size() - 10) + "garbled!!!", false},
      {"support cabinet corrupted", corrupted, true},
      {"a bitmap missing", ProgramFile(noHeader.Serialize()), true},
      {"a bitmap that does not load", ProgramFile(badPicture.Serialize()), true},
  };
  // Each case gets its own platform and form, so no file, dialog or handle count carries over from
  // an earlier case.
  for (const Case& c : cases) {
    test::TestPlatform fresh;
    fresh.files.AddFolder("C:\\Temp");
    Platform s = fresh.Services();
    TForm1 f(s);
    fresh.files.AddFile(fresh.process.programPath, c.program);
    // The message comes first; the work folder goes when it is answered.
    std::size_t pathsWhileShown = 0;
    // Counts the paths below C:\Temp while the message is up. C:\Temp itself counts as one, so
    // more than one means the work folder still existed when the message showed.
    fresh.dialogs.onShow = [&](const test::ShownMessage&) {
      pathsWhileShown = fresh.files.PathsBelow("C:\\Temp").size();
      return mb::kIdOk;
    };
    std::optional<int> exitCode;
    try {
      fresh.windows.RunForm(f, FormDesign{kWizardWindowClass, "Setup", 500, 362});
    } catch (const test::ProcessTerminated& end) {
      exitCode = end.exitCode;
    }
    EXPECT_EQ(exitCode, exit_code::kEndedBeforeInstall) << c.what;
    EXPECT_FALSE(fresh.windows.open) << c.what;
    ASSERT_EQ(fresh.dialogs.shown.size(), 1u) << c.what;
    EXPECT_EQ(fresh.dialogs.shown[0].text, "The setup file is corrupted.");
    EXPECT_EQ(fresh.dialogs.shown[0].caption, "Error");
    EXPECT_EQ(fresh.dialogs.shown[0].flags, mb::kOk | mb::kIconError);
    // The corrupted message is shown without an owner window.
    EXPECT_EQ(fresh.dialogs.shown[0].owner, nullptr);
    // A count of one means only C:\Temp itself remains.
    EXPECT_EQ(fresh.files.PathsBelow("C:\\Temp").size(), 1u) << c.what << ": the work folder is left";
    if (c.folderMade) {
      EXPECT_GT(pathsWhileShown, 1u) << c.what << ": the work folder went before the message";
    }
    EXPECT_EQ(fresh.files.OpenHandles(), 0) << c.what;
  }
}

// A download that stopped: start-up finds the package incomplete before it
// shows, asks, checks or runs anything. A whole package goes on to the
// prerequisite check (administrator rights, which the machine lacks) or,
// without it, to the start-up command and the first page.
TEST(StartupIntegrityTest, APackageCutShortInItsPayloadEndsBeforeAnythingElse) {
  // Three payload cabinets of 3000, 5000 and 2048 bytes, 10048 in all. The cuts fall at 1500, at
  // the 3000 boundary, at 9000 inside the third cabinet (8000 to 10048), and at 10048, after all
  // the payload but before what follows it.
  const std::string payload = test::CabinetBytes(3000, 'a') + test::CabinetBytes(5000, 'b') + test::CabinetBytes(2048, 'c');
  struct Case {
    const char* what;
    std::optional<std::size_t> cut;  // bytes of payload left
  } cases[] = {
      {"whole", std::nullopt},
      {"cut inside the first payload cabinet", 1500},
      {"cut between two payload cabinets", 3000},
      {"cut inside the last payload cabinet", 9000},
      {"cut before the trailer", 10048},
  };
  for (const Case& c : cases) {
    // Running each cut with and without Admin=1 shows that the incomplete package is reported
    // before the administrator check could speak.
    for (const bool admin : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (admin ? ", Admin=1" : ""));
      test::WizardHarness h;
      h.setup = std::string(test::kNoEarlier) + "DialogWelcome=1\r\nFilesCount=3\r\n" + (admin ? "Admin=1\r\n" : "");
      h.sections = "[Commands]\r\n0=C:\\tool.exe*?*?Normal*?Before Installation*?Yes\r\n"
                   "[Files]\r\n0=C:\\App\\a.txt?3000?Overwrite?Yes\r\n1=C:\\App\\b.txt? 5000 ?Overwrite?Yes\r\n"
                   "2=C:\\App\\c.txt?2048?Overwrite?Yes\r\n";
      h.payload = payload;
      h.cutInPayload = c.cut;
      const bool running = h.Start();
      if (!c.cut) {
        // A whole package without Admin=1 runs the start-up command and reaches page 2. With
        // Admin=1, the missing rights end the run with one message that is not the corrupted one,
        // and no command starts.
        EXPECT_EQ(running, !admin);
        ASSERT_EQ(h.p.dialogs.shown.size(), admin ? 1u : 0u);
        EXPECT_EQ(h.p.process.started.size(), admin ? 0u : 1u);
        if (admin) {
          EXPECT_NE(h.LastBox(), "The setup file is corrupted.");
        } else {
          EXPECT_EQ(h.Page(), 2);
        }
        continue;
      }
      EXPECT_FALSE(running);
      EXPECT_EQ(h.exitCode, exit_code::kEndedBeforeInstall);
      ASSERT_EQ(h.p.dialogs.shown.size(), 1u) << "no other question or warning";
      EXPECT_EQ(h.LastBox(), "The setup file is corrupted.");
      EXPECT_EQ(h.p.dialogs.shown[0].caption, "Error");
      EXPECT_TRUE(h.p.process.started.empty()) << "no start-up command ran";
      EXPECT_FALSE(h.p.windows.open);
      EXPECT_EQ(h.installer.runs, 0);
      EXPECT_FALSE(h.WorkFolderLeft());
      EXPECT_EQ(h.p.files.OpenHandles(), 0);
      // C:\App was never created, so no payload file was written.
      EXPECT_FALSE(h.p.files.Has("C:\\App"));
    }
  }
}

TEST_F(StartupTest, AnUnreadableProgramFileIsACorruptedPackage) {
  // No file exists at this path, so the program cannot be read.
  p.process.programPath = "C:\\Media\\missing.exe";
  std::optional<int> exitCode;
  try {
    p.windows.RunForm(form, FormDesign{kWizardWindowClass, "Setup", 500, 362});
  } catch (const test::ProcessTerminated& end) {
    exitCode = end.exitCode;
  }
  EXPECT_EQ(exitCode, exit_code::kEndedBeforeInstall);
  EXPECT_EQ(p.dialogs.shown.size(), 1u);
}

// Every page switched off: the run goes straight through to the end, where
// the window closes by itself.
TEST(ProgramTest, SetsTheApplicationTitleAndReturnsTheExitCodeOfTheWindow) {
  test::TestPlatform p;
  p.files.AddFolder("C:\\Temp");
  FakeCabinet support = SupportFiles();
  // Leaving out DialogWelcome and DialogReady switches every page off.
  support.entries[0].data = "[Setup]\r\nAppName=Demo\r\nDisableUpdate=0\r\n";
  p.files.AddFile(p.process.programPath, ProgramFile(support.Serialize()));
  Platform services = p.Services();
  EXPECT_EQ(RunProgram(services), exit_code::kCompleted);
  // titles records each window title in turn: the design's "Setup" first, the language's title
  // last.
  EXPECT_EQ(p.windows.titles.front(), "Setup");
  EXPECT_EQ(p.windows.titles.back(), "Demo Setup");  // the language's title replaces it
}

// The silent path: no page, the install run, then the way out of every
// path: the work folder removed and the exit code of the run.
TEST(SilentStartupTest, SwitchesAndTheSilentKey) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    const char* keys;
    bool silent;
  } cases[] = {
      {"/s", {"/s"}, "", true},
      {"SilentInstall", {}, "SilentInstall=1\r\n", true},
      {"SilentInstall with /n", {"/n"}, "SilentInstall=1\r\n", true},
      {"/S is not the switch", {"/S"}, "", false},
      {"only the first argument counts", {"/n", "/s"}, "", false},
      {"no switch", {}, "", false},
  };
  for (const Case& c : cases) {
    test::WizardHarness h;
    h.setup = std::string(test::kNoEarlier) + "DialogWelcome=1\r\n" + c.keys;
    h.p.process.arguments = c.arguments;
    // Called when the installer runs, which here happens only on the silent path: a non-silent
    // start shows page 2 and runs nothing.
    h.installer.onRun = [&](const InstallRunParts& parts) {
      EXPECT_TRUE(parts.state.Silent) << c.what;
      EXPECT_EQ(parts.state.CurrentPage, 0) << c.what << ": no page was shown";
      // A message box of the run activates its owner, the hidden window,
      // when it closes: that must not start the pages (and the run again).
      h.form.FormActivate();
      EXPECT_EQ(parts.state.CurrentPage, 0) << c.what << ": an activation showed a page";
    };
    // Start returns true while the window is running. A silent run ends the process, so it returns
    // false.
    EXPECT_EQ(h.Start(), !c.silent) << c.what;
    EXPECT_EQ(h.installer.runs, c.silent ? 1 : 0) << c.what;
    if (!c.silent) {
      EXPECT_EQ(h.Page(), 2) << c.what;
      continue;
    }
    EXPECT_FALSE(h.p.windows.open) << c.what << ": the window never shows";
    EXPECT_EQ(h.exitCode, exit_code::kCompleted) << c.what;
    EXPECT_FALSE(h.WorkFolderLeft()) << c.what;
  }
}

// "/n" skips the prerequisite checks, as the first argument and in lower
// case only. The check here (administrator rights on a machine without
// them) ends the setup when it runs.
TEST(StartupOptionsTest, SlashNSkipsThePrerequisiteChecks) {
  struct Case {
    std::vector<std::string> arguments;
    bool checked;
  } cases[] = {
      {{"/n"}, false},       {{"/N"}, true},  {{}, true}, {{"/n", "/s"}, false},
      {{"/x", "/n"}, true}, {{"n"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    test::WizardHarness h;
    h.setup = std::string(test::kNoEarlier) + "DialogWelcome=1\r\nAdmin=1\r\n";
    h.p.process.arguments = c.arguments;
    // Skipping the check leaves the window running, while the check ends the setup with one
    // message.
    EXPECT_EQ(h.Start(), !c.checked);
    EXPECT_EQ(h.p.dialogs.shown.size(), c.checked ? 1u : 0u);
    if (c.checked) {
      EXPECT_EQ(h.exitCode, exit_code::kEndedBeforeInstall);
    }
  }
}

// Start-up commands run before [Variables] is read: a user variable means
// nothing to them yet, but does to what runs later.
TEST(StartupOptionsTest, StartupCommandsRunBeforeTheUserVariablesExist) {
  test::WizardHarness h;
  h.setup = std::string(test::kNoEarlier) + "DialogWelcome=1\r\n";
  h.sections = "[Commands]\r\n0=C:\\<Tool>.exe*?*?Normal*?Before Installation*?Yes\r\n"
               "[Variables]\r\n0=<Tool>*?HKEY_CURRENT_USER*?Software\\None*?V*?STRING*?real\r\n";
  ASSERT_TRUE(h.Start());
  ASSERT_EQ(h.p.process.started.size(), 1u);
  // The path is quoted and followed by a space for the empty arguments. <Tool> stays literal
  // because no variable exists yet.
  EXPECT_EQ(h.p.process.started[0].commandLine, "\"C:\\<Tool>.exe\" ");
  EXPECT_EQ(h.form.Macros().Expand("<Tool>"), "real") << "defined after the commands";
}

TEST(SilentStartupTest, ExitCodesOfTheSilentRun) {
  struct Case {
    const char* what;
    std::function<void(const InstallRunParts&)> run;
    int exit;
  } cases[] = {
      {"completed", [](const InstallRunParts&) {}, exit_code::kCompleted},
      {"with errors", [](const InstallRunParts& parts) { parts.state.InstallErrors = true; },
       exit_code::kCompletedWithErrors},
      {"stopped", [](const InstallRunParts&) { throw EInstallStopped("stopped"); }, exit_code::kInstallStopped},
  };
  for (const Case& c : cases) {
    test::WizardHarness h;
    h.setup = std::string(test::kNoEarlier) + "SilentInstall=1\r\n";
    // Each case's handler decides the outcome: returning normally, setting InstallErrors, or
    // throwing EInstallStopped.
    h.installer.onRun = c.run;
    EXPECT_FALSE(h.Start());
    EXPECT_EQ(h.exitCode, c.exit) << c.what;
    // The work folder is removed and every handle closed for each outcome, the thrown stop
    // included.
    EXPECT_FALSE(h.WorkFolderLeft()) << c.what;
    EXPECT_EQ(h.p.files.OpenHandles(), 0) << c.what;
  }
}

// A line that start-up carries out and that fails or is passed over makes
// the silent run end with 3, though the run itself completes without errors.
TEST(SilentStartupTest, AStartUpLineThatFailsEndsTheSilentRunWithThree) {
  struct Case {
    const char* what;
    const char* sections;
    bool startFails;
    int exit;
  } cases[] = {
      {"a command that starts", "[Commands]\r\n0=C:\\tool.exe*?*?Normal*?Before Installation*?Yes\r\n", false,
       exit_code::kCompleted},
      {"a command that cannot be started", "[Commands]\r\n0=C:\\tool.exe*?*?Normal*?Before Installation*?Yes\r\n",
       true, exit_code::kCompletedWithErrors},
      {"a variable line too short", "[Variables]\r\n0=<V>*?HKEY_CURRENT_USER*?Software\\None*?V\r\n", false,
       exit_code::kCompletedWithErrors},
      {"a variable line", "[Variables]\r\n0=<V>*?HKEY_CURRENT_USER*?Software\\None*?V*?STRING\r\n", false,
       exit_code::kCompleted},
  };
  for (const Case& c : cases) {
    test::WizardHarness h;
    h.setup = std::string(test::kNoEarlier) + "SilentInstall=1\r\n";
    h.sections = c.sections;
    // With startSucceeds false, the platform refuses to start the command.
    h.p.process.startSucceeds = !c.startFails;
    EXPECT_FALSE(h.Start());
    EXPECT_EQ(h.exitCode, c.exit) << c.what;
  }
}

TEST(StartupOptionsTest, PagesDestinationAndTheOptionBoxes) {
  test::WizardHarness h;
  h.setup = std::string(test::kNoEarlier) +
            "DialogWelcome=1\r\nDialogReady=1\r\nUninstall=1\r\nInstallationPath=<ProgramFiles>\\<AppName>\r\n";
  h.sections = "[Shortcuts]\r\n0=<ProgramGroup>\\Demo.lnk*?x\r\n1=<CommonDesktop>\\Demo.lnk*?x\r\n"
               "[Extensions]\r\n0=dmo\r\n1=txt*?Text\r\n";
  h.p.registry.Set(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                   "C:\\Program Files");
  ASSERT_TRUE(h.Start());
  const SetupState& state = h.form.State();
  // PageEnabled is read from index 1 to 9. Only 1 and 8 are on, following the two Dialog keys set
  // above.
  EXPECT_EQ(std::vector<bool>(state.PageEnabled + 1, state.PageEnabled + 10),
            (std::vector<bool>{false, true, false, false, false, false, false, true, false}));
  EXPECT_TRUE(state.UninstallEnabled);
  // <ProgramFiles> comes from the ProgramFilesDir value set above, and <AppName> from setup.ini.
  EXPECT_EQ(h.Text(kIdEdit1), "C:\\Program Files\\Demo");
  // With program-group and common-desktop shortcuts, box 3 shows checked and box 4 stays hidden
  // and unchecked. The next test shows box 4 for a quick-launch shortcut.
  EXPECT_TRUE(h.Visible(kIdCheckBox3) && h.C(kIdCheckBox3).Checked());
  EXPECT_FALSE(h.Visible(kIdCheckBox4) || h.C(kIdCheckBox4).Checked());
  // Only the first association line; without "*?" its extension is empty.
  EXPECT_TRUE(h.Visible(kIdCheckBox5) && h.C(kIdCheckBox5).Checked());
  // The language's "English associate %s" receives the empty extension after the dot.
  EXPECT_EQ(h.Text(kIdCheckBox5), "English associate .");
}

TEST(StartupOptionsTest, QuickLaunchAndAnAssociationCaptionThatCannotTakeItsArgument) {
  test::WizardHarness h;
  h.setup = std::string(test::kNoEarlier) + "DialogWelcome=1\r\n";
  h.sections = "[Shortcuts]\r\n0=<QuickLaunch>\\Demo.lnk*?x\r\n[Extensions]\r\n0=dmo*?Demo\r\n";
  // The first language's file text, edited before Start reads it.
  std::string& text = h.languages[0].second;
  // 22 is the length of "6=English associate %s", so that whole line is replaced.
  text.replace(text.find("6=English associate %s"), 22, "6=Associate %d files");
  ASSERT_TRUE(h.Start());
  EXPECT_FALSE(h.Visible(kIdCheckBox3));
  EXPECT_TRUE(h.Visible(kIdCheckBox4) && h.C(kIdCheckBox4).Checked());
  // A caption with %d instead of %s is not formatted: the text is kept as written and the
  // extension follows on a new line.
  EXPECT_EQ(h.Text(kIdCheckBox5), "Associate %d files\r\n.dmo");
}

}  // namespace
}  // namespace qz
