// The uninstaller's questions and notices in their order, and its exit
// codes.
#include "UninstallHarness.h"
#include "platform/Error.h"
#include "sysinfo/SystemInfo.h"

namespace qz {
namespace {

const std::string kDir = test::kDemoDir;

class UninstallFlowTest : public test::UninstallTest {
 protected:
  // The record lists the record file itself and demo.exe, and names demo.exe as the main
  // executable, which the running-program check compares against.
  void SetUp() override {
    p.files.AddFile(kDir + "\\demo.exe", "MZ");
    Record(test::RecordHead("MainExecutable=C:\\Program Files\\Demo\\demo.exe\r\n") +
           test::ListSection("Files", {test::kDemoRecord, kDir + "\\demo.exe"}));
  }
  // This holds only while both the program and the record are still there.
  bool NothingChanged() { return p.files.FileExists(kDir + "\\demo.exe") && p.files.FileExists(test::kDemoRecord); }
  // "DEMO.EXE" in capitals still counts as the main executable demo.exe, so names are compared
  // without regard to case.
  void Running() { p.processes.processes = std::vector<ProcessEntry>{{10, "explorer.exe"}, {11, "DEMO.EXE"}}; }
};

TEST_F(UninstallFlowTest, ConfirmedItRemovesAndSaysSo) {
  p.dialogs.answers = {mb::kIdYes};
  // The one queued Yes answers the question; the closing notice takes no answer that matters.
  EXPECT_EQ(Uninstall(false), exit_code::kCompleted);
  ASSERT_EQ(p.dialogs.shown.size(), 2u);
  EXPECT_EQ(p.dialogs.shown[0].text, "Remove Demo?");
  EXPECT_EQ(p.dialogs.shown[0].caption, "Demo 1.0 Uninstall");
  EXPECT_EQ(p.dialogs.shown[0].flags, mb::kYesNo | mb::kIconQuestion);
  // The question has no owner window.
  EXPECT_EQ(p.dialogs.shown[0].owner, nullptr);
  EXPECT_EQ(p.dialogs.shown[1].text, "Demo was removed.");
  EXPECT_EQ(p.dialogs.shown[1].flags, mb::kOk | mb::kIconInformation);
  EXPECT_FALSE(p.files.FileExists(kDir + "\\demo.exe"));
}

TEST_F(UninstallFlowTest, DeclinedNothingChanges) {
  p.dialogs.answers = {mb::kIdNo};
  EXPECT_EQ(Uninstall(false), exit_code::kEndedBeforeInstall);
  // After No, only the question was shown, and nothing is deleted or started.
  EXPECT_EQ(Texts(), std::vector<std::string>{"Remove Demo?"});
  EXPECT_TRUE(NothingChanged());
  EXPECT_TRUE(p.process.started.empty());
}

TEST_F(UninstallFlowTest, AMissingOrDamagedRecordIsToldAndNothingIsDeleted) {
  struct Case {
    const char* record;  // null: none
    const char* told;
  } cases[] = {
      {nullptr, "The uninstall information C:\\Program Files\\Demo\\Uninstall.ini is missing.\r\n\r\nNothing was removed."},
      {"[Files]\r\n0=C:\\Program Files\\Demo\\demo.exe\r\n",
       "The uninstall information C:\\Program Files\\Demo\\Uninstall.ini is damaged.\r\n\r\nNothing was removed."},
  };
  for (const Case& c : cases) {
    // The record is removed before each case so that a leftover one cannot hide a missing one. The
    // second case writes a record with a [Files] section but no head, which counts as damaged.
    p.files.DeleteFile(test::kDemoRecord);
    if (c.record) Record(c.record);
    p.dialogs.shown.clear();
    EXPECT_EQ(Uninstall(false), exit_code::kEndedBeforeInstall);
    ASSERT_EQ(Texts(), std::vector<std::string>{c.told});
    EXPECT_EQ(p.dialogs.shown[0].flags, mb::kOk | mb::kIconError);
    EXPECT_EQ(p.dialogs.shown[0].caption, "Uninstall");
    EXPECT_TRUE(p.files.FileExists(kDir + "\\demo.exe"));
    p.dialogs.shown.clear();
    // Silent, the same refusal comes with no box.
    EXPECT_EQ(Uninstall(true), exit_code::kEndedBeforeInstall);
    EXPECT_TRUE(p.dialogs.shown.empty()) << "silent: the exit code tells";
  }
}

TEST_F(UninstallFlowTest, AdministratorRightsWhenTheRecordAsksForThem) {
  std::string head = test::RecordHead();
  // "Admin=1" is 7 characters, so it replaces "Admin=0" exactly.
  head.replace(head.find("Admin=0"), 7, "Admin=1");
  Record(head + test::ListSection("Files", {kDir + "\\demo.exe"}));
  EXPECT_EQ(Uninstall(false), exit_code::kEndedBeforeInstall);
  // Without membership the run stops before the question.
  EXPECT_EQ(Texts(), std::vector<std::string>{"Demo needs an administrator."});
  EXPECT_TRUE(NothingChanged());

  // Membership in the Administrators group is enough to pass.
  p.security.memberOf = {test::FakeSecurity::Sid(group_rid::kAdministrators)};
  p.dialogs.shown.clear();
  p.dialogs.answers = {mb::kIdYes};
  EXPECT_EQ(Uninstall(false), exit_code::kCompleted);
  EXPECT_FALSE(p.files.FileExists(kDir + "\\demo.exe"));
}

TEST_F(UninstallFlowTest, TheRunningApplicationIsAskedForUntilItIsClosedOrTheUserCancels) {
  Running();
  int asked = 0;
  p.dialogs.onShow = [&](const test::ShownMessage& m) {
    // Every other box gets Yes.
    if (m.text != "Demo is running.\r\nClose it.") return mb::kIdYes;
    EXPECT_EQ(m.flags, mb::kOkCancel | mb::kIconWarning);
    // On the second warning the process list drops DEMO.EXE, so the check passes and the
    // uninstallation goes on.
    if (++asked == 2) p.processes.processes = std::vector<ProcessEntry>{{10, "explorer.exe"}};  // closed
    return mb::kIdOk;
  };
  EXPECT_EQ(Uninstall(false), exit_code::kCompleted);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(p.files.FileExists(kDir + "\\demo.exe"));

  // The first pass deleted demo.exe, so SetUp restores the files before the cancel case.
  SetUp();
  Running();
  p.dialogs.onShow = [](const test::ShownMessage& m) { return m.text == "Remove Demo?" ? mb::kIdYes : mb::kIdCancel; };
  EXPECT_EQ(Uninstall(false), exit_code::kEndedBeforeInstall);
  EXPECT_TRUE(NothingChanged());

  p.dialogs.onShow = nullptr;
  p.dialogs.shown.clear();
  // Silent, no box can ask the user to close the program, so the run ends with 1 and changes
  // nothing.
  EXPECT_EQ(Uninstall(true), exit_code::kEndedBeforeInstall) << "silent: nobody to close it";
  EXPECT_TRUE(p.dialogs.shown.empty());
  EXPECT_TRUE(NothingChanged());
}

TEST_F(UninstallFlowTest, ThePageToVisitAndTheRestartComeLast) {
  Record(test::RecordHead("UninstallURL=http://demo.example/bye\r\nUninstallRestart=1\r\n") +
         test::ListSection("Files", {kDir + "\\demo.exe"}));
  // The answers are used in the order the boxes appear: Yes to remove, OK for the notice, Yes to
  // visit the page, No to restart.
  p.dialogs.answers = {mb::kIdYes, mb::kIdOk, mb::kIdYes, mb::kIdNo};
  EXPECT_EQ(Uninstall(false), exit_code::kCompleted);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Remove Demo?", "Demo was removed.", "Visit the Demo page?", "Restart now?"}));
  ASSERT_EQ(p.shell.executed.size(), 1u);
  EXPECT_EQ(p.shell.executed[0].file, "http://demo.example/bye");
  EXPECT_EQ(p.system.restartRequests, 0) << "No: no restart";

  // Silent: no page, no restart, the same exit code.
  p.files.AddFile(kDir + "\\demo.exe", "MZ");
  p.dialogs.shown.clear();
  EXPECT_EQ(Uninstall(true), exit_code::kCompleted);
  EXPECT_TRUE(p.dialogs.shown.empty());
  // The count stays at the first run's one page.
  EXPECT_EQ(p.shell.executed.size(), 1u);
  EXPECT_EQ(p.system.restartRequests, 0);
}

TEST_F(UninstallFlowTest, AFailureNoStepHandlesStopsTheRunWithTwo) {
  Record(test::RecordHead() + test::ListSection("ExecBeforeUninstall", {"C:\\Tools\\prepare.exe*?*?Hide*?Yes"}) +
         test::ListSection("Files", {kDir + "\\demo.exe"}));
  // Any start throws, which is not a failed command but an error no step handles.
  p.process.onStart = [](const std::string&) -> bool { throw Error("out of resources"); };
  p.dialogs.answers = {mb::kIdYes};
  // The error stops the run with kInstallStopped, and its message follows a fixed lead in the box.
  EXPECT_EQ(Uninstall(false), exit_code::kInstallStopped);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Remove Demo?",
                                                "The uninstallation stopped before its end:\r\n\r\nout of resources"}));
  EXPECT_TRUE(p.files.FileExists(kDir + "\\demo.exe")) << "it stopped before the files";
}

}  // namespace
}  // namespace qz
