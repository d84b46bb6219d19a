// The finish page, cancelling, the progress page's ways out and the exit
// codes of every way out.
#include <gtest/gtest.h>

#include "WizardHarness.h"
#include "run/Launch.h"
#include "app/Finish.h"

namespace qz {
namespace {

using test::WizardHarness;

// Straight to the finish page: only the finish page is on.
constexpr const char* kFinishOnly = "DisableUpdate=0\r\nDialogFinish=1\r\n";

// LaunchFile and CustomAction are shown and checked, and ViewReadme is shown unchecked.
// CustomActionName is expanded, so <AppName> becomes Demo.
TEST(FinishTest, TheFinishPageShowsTheConfiguredOptions) {
  WizardHarness h;
  h.setup = std::string(kFinishOnly) +
            "LaunchFile=1\r\nLaunchFileChecked=1\r\nViewReadme=1\r\nCustomAction=1\r\nCustomActionChecked=1\r\n"
            "CustomActionName=Visit <AppName>\r\n";
  ASSERT_TRUE(h.Start());
  EXPECT_EQ(h.installer.runs, 1);
  // After the single installer run the wizard stands on the finish page, page 10.
  EXPECT_EQ(h.Page(), 10);
  EXPECT_EQ(h.Text(kIdLabel1), "English SetupComplete 0");
  // Without errors, label 2 joins SetupComplete 1 and 3 with a blank line. With errors it joins 1
  // and 2, and with the restart question it is SetupComplete 6 alone.
  EXPECT_EQ(h.Text(kIdLabel2), "English SetupComplete 1\r\n\r\nEnglish SetupComplete 3");
  EXPECT_EQ(h.Text(kIdBtnNext), "English Finish");
  EXPECT_FALSE(h.Visible(kIdBtnBack));
  EXPECT_FALSE(h.Visible(kIdBtnCancel));
  EXPECT_TRUE(h.Visible(kIdPanel1));
  EXPECT_EQ(h.Focused(), kIdBtnNext);
  EXPECT_EQ(h.Text(kIdCheckLaunchFile), "English SetupComplete 4");
  EXPECT_EQ(h.Text(kIdCheckViewReadme), "English SetupComplete 5");
  EXPECT_EQ(h.Text(kIdCheckCustomRun), "Visit Demo");
  EXPECT_TRUE(h.Visible(kIdCheckLaunchFile) && h.C(kIdCheckLaunchFile).Checked());
  EXPECT_TRUE(h.Visible(kIdCheckViewReadme) && !h.C(kIdCheckViewReadme).Checked());
  EXPECT_TRUE(h.Visible(kIdCheckCustomRun) && h.C(kIdCheckCustomRun).Checked());
  // With RestartComputer off, the restart radio group stays hidden.
  EXPECT_FALSE(h.Visible(kIdRadioGroup1));

  // Clicking an option's check box gives the focus back to the Next button.
  ASSERT_TRUE(h.Click(kIdCheckViewReadme));
  EXPECT_EQ(h.Focused(), kIdBtnNext);
}

TEST(FinishTest, ErrorsOfTheRunAndTheRestartQuestion) {
  WizardHarness h;
  h.setup = std::string(kFinishOnly) + "RestartComputer=1\r\nLaunchFile=1\r\n";
  // Setting InstallErrors inside the installer run is how these tests make a run with errors.
  h.installer.onRun = [](const InstallRunParts& parts) { parts.state.InstallErrors = true; };
  ASSERT_TRUE(h.Start());
  EXPECT_EQ(h.Text(kIdLabel2), "English SetupComplete 6");
  EXPECT_TRUE(h.Visible(kIdRadioGroup1));
  EXPECT_TRUE(h.Visible(kIdCheckLaunchFile));  // both at the same place
  EXPECT_EQ(h.Text(kIdRadioGroup1), "English SetupComplete 7");
  EXPECT_EQ(h.C(kIdRadioGroup1).Items(),
            (std::vector<std::string>{"English SetupComplete 8", "English SetupComplete 9"}));
  EXPECT_EQ(h.C(kIdRadioGroup1).ItemIndex(), 0);

  // A second harness without RestartComputer shows the error text and ends with
  // kCompletedWithErrors on Next.
  WizardHarness errors;
  errors.setup = kFinishOnly;
  errors.installer.onRun = [](const InstallRunParts& parts) { parts.state.InstallErrors = true; };
  ASSERT_TRUE(errors.Start());
  EXPECT_EQ(errors.Text(kIdLabel2), "English SetupComplete 1\r\n\r\nEnglish SetupComplete 2");
  ASSERT_TRUE(errors.Next());
  EXPECT_EQ(errors.Ended(), exit_code::kCompletedWithErrors);
}

// What the finish options start: programs through the shell, in their
// folder, after the paths were expanded.
TEST(FinishTest, FinishActionsRunTheCheckedVisibleOptionsThenCleanUp) {
  // opened lists, in order, the file names the shell was asked to run. restarts counts restart
  // requests.
  struct Case {
    const char* what;
    const char* keys;
    bool closeBox;  // the close box rather than the finish button
    int radio;      // the restart item chosen, -1 to leave it
    std::vector<std::string> opened;
    int restarts;
  } cases[] = {
      {"launch and readme", "LaunchFile=1\r\nLaunchFileChecked=1\r\nViewReadme=1\r\nViewReadmeChecked=1\r\n", false, -1,
       {"app.exe", "readme.txt"}, 0},
      {"the close box is the finish button", "LaunchFile=1\r\nLaunchFileChecked=1\r\n", true, -1, {"app.exe"}, 0},
      {"checked but hidden: nothing", "LaunchFileChecked=1\r\nCustomActionChecked=1\r\n", false, -1, {}, 0},
      {"custom action", "CustomAction=1\r\nCustomActionChecked=1\r\n", false, -1, {"http://example.com/<none>"}, 0},
      {"restart now, after the options", "RestartComputer=1\r\nLaunchFile=1\r\nLaunchFileChecked=1\r\n", false, 0,
       {"app.exe"}, 1},
      {"restart later", "RestartComputer=1\r\nLaunchFile=1\r\nLaunchFileChecked=1\r\n", false, 1, {"app.exe"}, 0},
  };
  for (const Case& c : cases) {
    WizardHarness h;
    h.setup = std::string(kFinishOnly) + c.keys +
              "InstallationPath=C:\\Apps\\<AppName>\r\nLaunchFileName=<InstallDir>\\app.exe\r\n"
              "ViewReadmeFile=<InstallDir>\\readme.txt\r\nCustomActionCommand=http://example.com/<none>\r\n";
    h.p.files.AddFolder("C:\\Apps\\Demo");
    // The first restart request is accepted, so one restart asks once.
    h.p.system.restartAccepted = true;
    ASSERT_TRUE(h.Start()) << c.what;
    if (c.radio >= 0) {
      // Item 0 restarts after the options have run, and item 1 leaves the restart for later.
      h.C(kIdRadioGroup1).SetItemIndex(c.radio);
      ASSERT_TRUE(h.Click(kIdRadioGroup1));
    }
    // The finish button and the close box both run the checked visible options, then a restart if
    // item 0 was chosen.
    ASSERT_TRUE(c.closeBox ? h.Do([&] { h.p.windows.ClickCloseBox(); }) : h.Next());
    EXPECT_EQ(h.Ended(), exit_code::kCompleted) << c.what;
    std::vector<std::string> opened;
    for (const auto& run : h.p.shell.executed) {
      opened.push_back(run.file);
      // The shell gets the bare file name, with the expanded folder passed separately.
      if (run.file == "app.exe") {
        EXPECT_EQ(run.folder, "C:\\Apps\\Demo");
      }
    }
    EXPECT_EQ(opened, c.opened) << c.what;
    EXPECT_EQ(h.p.system.restartRequests, c.restarts) << c.what;
    EXPECT_FALSE(h.WorkFolderLeft()) << c.what;
    // After finishing, the form no longer holds a configuration or a language.
    EXPECT_EQ(h.form.Config(), nullptr) << c.what;
    EXPECT_EQ(h.form.Language(), nullptr) << c.what;
  }
}

// With no page switched on, no window opens. The installer still runs and the checked launch file
// is still started, as go.exe.
TEST(FinishTest, WithoutTheFinishPageTheOptionsStillRun) {
  WizardHarness h;
  h.setup = "DisableUpdate=0\r\nLaunchFile=1\r\nLaunchFileChecked=1\r\nLaunchFileName=C:\\Temp\\go.exe\r\n";
  EXPECT_TRUE(h.Start());
  EXPECT_EQ(h.installer.runs, 1);
  EXPECT_FALSE(h.p.windows.open);
  EXPECT_EQ(h.Ended(), exit_code::kCompleted);
  ASSERT_EQ(h.p.shell.executed.size(), 1u);
  EXPECT_EQ(h.p.shell.executed[0].file, "go.exe");
  EXPECT_FALSE(h.WorkFolderLeft());
}

TEST(FinishTest, RestartAsksForThePrivilegeOnlyWhenRefused) {
  // A refused first restart request leads to asking for the privilege; a second request follows
  // only when the privilege can be enabled.
  struct Case {
    bool accepted, privilege;
    int requests, privilegeRequests;
  } cases[] = {{true, true, 1, 0}, {false, true, 2, 1}, {false, false, 1, 1}};
  for (const Case& c : cases) {
    test::FakeSystemQueries system;
    system.restartAccepted = c.accepted;
    system.privilegeCanBeEnabled = c.privilege;
    RestartWindows(system);
    EXPECT_EQ(system.restartRequests, c.requests);
    EXPECT_EQ(system.privilegeRequests, c.privilegeRequests);
  }
}

// The cancel question is owned by the open window and defaults to No. No leaves the wizard on the
// same page with Cancel still shown.
TEST(FinishTest, CancelAsksAndNoLeavesEverythingAsItWas) {
  WizardHarness h;
  h.setup = std::string(test::kNoEarlier) + "DialogWelcome=1\r\nDialogDestinationFolder=1\r\nDialogReady=1\r\n";
  ASSERT_TRUE(h.Start());
  h.p.dialogs.answers = {mb::kIdNo};
  ASSERT_TRUE(h.Cancel());
  ASSERT_EQ(h.p.dialogs.shown.size(), 1u);
  const test::ShownMessage& box = h.p.dialogs.shown[0];
  EXPECT_EQ(box.caption, "English Exit Demo");
  EXPECT_EQ(box.text, "English Really exit?");
  EXPECT_EQ(box.flags, mb::kYesNo | mb::kIconQuestion | mb::kDefaultButton2);
  EXPECT_NE(box.owner, nullptr);
  EXPECT_TRUE(h.p.windows.open);
  EXPECT_EQ(h.Page(), 2);
  EXPECT_EQ(h.Text(kIdLabel1), "English Welcome 0");
  EXPECT_TRUE(h.Visible(kIdBtnCancel));

  // From the next page, the close box answered Yes closes the window and ends before install, with
  // no installer run.
  ASSERT_TRUE(h.Next());
  h.p.dialogs.answers = {mb::kIdYes};
  ASSERT_TRUE(h.Do([&] { h.p.windows.ClickCloseBox(); }));  // the close box asks the same
  EXPECT_FALSE(h.p.windows.open);
  EXPECT_EQ(h.Ended(), exit_code::kEndedBeforeInstall);
  EXPECT_FALSE(h.WorkFolderLeft());
  EXPECT_EQ(h.installer.runs, 0);
}

// Next on the ready page goes to the progress page, page 9, where the installer runs with the
// harness's work folder. Only kIdP7 and Cancel are shown there, and Cancel has the focus.
TEST(FinishTest, TheProgressPageRunsTheInstallationThenFinishes) {
  WizardHarness h;
  h.setup = std::string(test::kNoEarlier) + "DialogReady=1\r\nDialogFinish=1\r\n";
  std::vector<bool> shownDuringRun;
  h.installer.onRun = [&](const InstallRunParts& parts) {
    EXPECT_EQ(parts.state.CurrentPage, 9);
    EXPECT_EQ(parts.workFolder, h.Work());
    shownDuringRun = {h.Visible(kIdP7), h.Visible(kIdBtnNext), h.Visible(kIdBtnBack), h.Visible(kIdBtnCancel)};
    EXPECT_EQ(h.Focused(), kIdBtnCancel);
    EXPECT_EQ(h.Text(kIdLabel8), "English Install 2");
    EXPECT_EQ(h.Text(kIdText1), "English Install 0");
  };
  ASSERT_TRUE(h.Start());
  ASSERT_TRUE(h.Next());
  EXPECT_EQ(shownDuringRun, (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(h.Page(), 10);
  ASSERT_TRUE(h.Next());
  EXPECT_EQ(h.Ended(), exit_code::kCompleted);
}

// The run's fatal stop, a cancel confirmed during the run, a cancel refused,
// and a cancel that came after the run stopped looking for it.
TEST(FinishTest, WaysOutOfTheProgressPage) {
  // Stops throws at once. The cancel cases click Cancel during the run with the answer set
  // beforehand. Only CancelledYes throws on seeing the request, while LateCancel returns from the
  // run normally.
  enum class Run { Stops, CancelledYes, CancelledNo, LateCancel };
  struct Case {
    const char* what;
    Run run;
    std::optional<int> exit;
    int page;  // where the wizard is when it did not end
  } cases[] = {
      {"fatal stop", Run::Stops, exit_code::kInstallStopped, 0},
      {"cancel confirmed", Run::CancelledYes, exit_code::kInstallStopped, 0},
      {"cancel refused: the run goes on", Run::CancelledNo, std::nullopt, 10},
      {"late cancel: no finish page", Run::LateCancel, exit_code::kInstallStopped, 0},
  };
  for (const Case& c : cases) {
    WizardHarness h;
    h.setup = std::string(test::kNoEarlier) +
              "DialogReady=1\r\nDialogFinish=1\r\nLaunchFile=1\r\nLaunchFileChecked=1\r\nLaunchFileName=go.exe\r\n";
    bool windowAliveAtEnd = false;
    h.installer.onRun = [&](const InstallRunParts& parts) {
      if (c.run == Run::Stops) throw EInstallStopped("stopped");
      h.p.dialogs.answers = {c.run == Run::CancelledNo ? mb::kIdNo : mb::kIdYes};
      h.p.windows.Click(kIdBtnCancel);  // while the run pumps messages
      windowAliveAtEnd = h.p.windows.open;
      // A late cancel is granted but not acted on by the run; the wizard still ends with
      // kInstallStopped and skips the finish page.
      if (c.run == Run::CancelledYes && parts.state.CancelRequested) throw EInstallStopped("cancelled");
    };
    ASSERT_TRUE(h.Start()) << c.what;
    h.Next();
    EXPECT_EQ(h.Ended(), c.exit) << c.what;
    if (c.run != Run::Stops) {
      EXPECT_TRUE(windowAliveAtEnd) << c.what << ": the window outlives the run";
    }
    // CancelRequested stays set after any granted cancel and is false after a refused one.
    EXPECT_EQ(h.form.State().CancelRequested, c.run == Run::CancelledYes || c.run == Run::LateCancel) << c.what;
    if (c.exit) {
      EXPECT_FALSE(h.WorkFolderLeft()) << c.what;
      EXPECT_TRUE(h.p.shell.executed.empty()) << c.what << ": no finish option";
    } else {
      EXPECT_EQ(h.Page(), c.page) << c.what;
    }
  }
}

// Once Cancel was granted, the close box during the same run brings no second box and leaves the
// window open.
TEST(FinishTest, AClosedRequestAfterTheGrantedCancelIsNotAskedAgain) {
  WizardHarness h;
  h.setup = std::string(test::kNoEarlier) + "DialogReady=1\r\n";
  h.installer.onRun = [&](const InstallRunParts&) {
    h.p.dialogs.answers = {mb::kIdYes};
    h.p.windows.Click(kIdBtnCancel);
    h.p.windows.ClickCloseBox();  // the close box, while the run winds down
    EXPECT_EQ(h.p.dialogs.shown.size(), 1u);
    EXPECT_TRUE(h.p.windows.open);
    EXPECT_EQ(h.p.pump.pumps, 3);  // start-up's two, and one for the granted cancel
  };
  ASSERT_TRUE(h.Start());
  h.Next();
  // The run itself returned normally, yet the granted cancel ends the wizard with kInstallStopped.
  EXPECT_EQ(h.Ended(), exit_code::kInstallStopped);
}

}  // namespace
}  // namespace qz
