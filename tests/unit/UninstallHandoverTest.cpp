// The original program, its copy in the temporary folder and the helper
// that removes what the original held.
#include "UninstallHarness.h"
#include "uninstall/CommandLine.h"
#include "uninstall/Handover.h"
#include "uninstall/Program.h"

namespace qz {
namespace {

const std::string kTemp = "C:\\Users\\Ann\\AppData\\Local\\Temp";
const std::string kCopy = kTemp + "\\QZUninstall.exe";

class UninstallHandoverTest : public test::UninstallTest {
 protected:
  void SetUp() override {
    p.process.programPath = test::kDemoProgram;
    p.process.processId = 500;
  }
};

TEST_F(UninstallHandoverTest, TheOriginalRunsItsCopyAndEndsWithItsExitCode) {
  for (const std::uint32_t code : {0u, 1u, 2u, 3u, 0xC0000005u}) {
    p.process.started.clear();
    p.process.exitCode = code;
    bool copied = false;
    p.process.onStart = [&](const std::string&) {
      copied = p.files.Data(kCopy) == "MZ uninstaller";
      return true;
    };
    p.process.arguments = {"/s"};
    const int exit = RunUninstaller(services);
    EXPECT_EQ(exit, code <= 3 ? static_cast<int>(code) : exit_code::kInstallStopped) << code;
    EXPECT_TRUE(copied);
    ASSERT_EQ(p.process.started.size(), 1u);
    EXPECT_EQ(p.process.started[0].commandLine,
              "\"" + kCopy + "\" /s \"/original=" + test::kDemoProgram + "\" /pid=500");
    EXPECT_EQ(p.process.started[0].workingFolder, kTemp) << "so that no folder of the installation is held";
    EXPECT_TRUE(p.process.started[0].waited);
    EXPECT_FALSE(p.files.FileExists(kCopy)) << "the copy goes after its end";
  }
}

TEST_F(UninstallHandoverTest, ACopyStillHeldIsRemovedAtRestart) {
  p.process.onStart = [&](const std::string&) {
    // The helper still runs from the copy.
    p.files.Open(kCopy, OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting, 0});
    return true;
  };
  EXPECT_EQ(RunUninstaller(services), exit_code::kCompleted);
  EXPECT_EQ(p.files.deletesAtRestart, std::vector<std::string>{kCopy});
}

TEST_F(UninstallHandoverTest, ACopyThatCannotBeMadeOrStartedChangesNothing) {
  p.files.failOpen.insert("c:\\users\\ann\\appdata\\local\\temp\\qzuninstall.exe");
  EXPECT_EQ(RunUninstaller(services), exit_code::kEndedBeforeInstall);
  ASSERT_EQ(p.dialogs.shown.size(), 1u);
  EXPECT_EQ(p.dialogs.shown[0].text, "The uninstaller could not be copied to " + kCopy + ".\r\n\r\nNothing was removed.");
  EXPECT_TRUE(p.process.started.empty());

  p.files.failOpen.clear();
  p.process.startSucceeds = false;
  p.process.arguments = {"/s"};
  p.dialogs.shown.clear();
  EXPECT_EQ(RunUninstaller(services), exit_code::kEndedBeforeInstall);
  EXPECT_TRUE(p.dialogs.shown.empty()) << "silent";
  EXPECT_FALSE(p.files.FileExists(kCopy));
}

TEST_F(UninstallHandoverTest, TheOriginalWaitsAWhileForAnotherUninstallationsCopy) {
  // Another uninstallation's copy (its helper, say) holds the name.
  p.processes.processes = std::vector<ProcessEntry>{{9, "qzuninstall.exe"}};
  EXPECT_EQ(RunUninstaller(services), exit_code::kCompleted);
  EXPECT_EQ(p.pump.slept, 30000u) << "it gives up after 30 s and tries all the same";
  EXPECT_EQ(p.process.started.size(), 1u);

  p.processes.processes = std::vector<ProcessEntry>{{9, "explorer.exe"}};
  p.pump.slept = 0;
  EXPECT_EQ(RunUninstaller(services), exit_code::kCompleted);
  EXPECT_EQ(p.pump.slept, 0u);
}

TEST_F(UninstallHandoverTest, TheHelperWaitsForTheOriginalThenRemovesWhatItHeld) {
  p.process.programPath = kCopy;
  p.files.AddFile(kCopy, "MZ");
  p.files.AddFile(test::kDemoProgram, "MZ");
  const FileHandle held =
      p.files.Open(test::kDemoProgram, OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting, 0});
  p.process.onWait = [&](std::uint32_t) { p.files.Close(held); };  // the original ends
  p.process.arguments = {"/original=" + std::string(test::kDemoProgram), "/pid=77", "/helper", test::kDemoProgram,
                         test::kDemoDir};
  EXPECT_EQ(RunUninstaller(services), exit_code::kCompleted);
  ASSERT_EQ(p.process.waitedFor.size(), 1u);
  EXPECT_EQ(p.process.waitedFor[0].first, 77u);
  EXPECT_FALSE(p.files.FileExists(test::kDemoProgram));
  EXPECT_FALSE(p.files.DirectoryExists(test::kDemoDir));
  EXPECT_TRUE(p.files.deletesAtRestart.empty());
}

TEST_F(UninstallHandoverTest, WhatTheHelperCannotRemoveGoesAtRestart) {
  p.process.programPath = kCopy;
  p.files.AddFile(test::kDemoProgram, "MZ");
  p.files.Open(test::kDemoProgram, OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting, 0});
  p.process.waitEnds = false;  // the original does not end in time
  p.process.arguments = {"/original=" + std::string(test::kDemoProgram), "/pid=77", "/helper", test::kDemoProgram,
                         test::kDemoDir};
  EXPECT_EQ(RunUninstaller(services), exit_code::kCompleted);
  EXPECT_EQ(p.files.deletesAtRestart, (std::vector<std::string>{test::kDemoProgram, test::kDemoDir}));
}

TEST_F(UninstallHandoverTest, WithoutAHelperTheOriginalAndItsFolderGoAtRestart) {
  p.process.programPath = kCopy;
  p.process.arguments = {"/original=" + std::string(test::kDemoProgram), "/pid=77"};
  Record(test::RecordHead() + test::ListSection("Files", {test::kDemoRecord, test::kDemoProgram}) +
         test::ListSection("Folders", {test::kDemoDir}));
  p.process.startSucceeds = false;
  p.dialogs.answers = {mb::kIdYes, mb::kIdOk, mb::kIdNo};
  EXPECT_EQ(RunUninstaller(services), exit_code::kCompleted);
  EXPECT_EQ(p.files.deletesAtRestart, (std::vector<std::string>{test::kDemoProgram, test::kDemoDir}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Remove Demo?", "Demo was removed.", "Restart now?"}));
}

}  // namespace
}  // namespace qz
