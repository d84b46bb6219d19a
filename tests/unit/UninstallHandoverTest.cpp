// The original program, its copy in a folder of its own and the helper
// that removes the original; and the proof that the copy and the helper
// were started by the original, which a forged command line lacks.
#include <regex>

#include "UninstallHarness.h"
#include "package/WorkFolder.h"
#include "package/PathText.h"
#include "uninstall/CommandLine.h"
#include "uninstall/Handover.h"
#include "uninstall/Program.h"

namespace qz {
namespace {

const std::string kTemp = "C:\\Users\\Ann\\AppData\\Local\\Temp";

// The folder the original draws first for its copy (the double's clock
// seed), and the copy in it.
std::string FirstCopyFolder(test::TestPlatform& p) {
  // This uses the same seed, prefix and digit count as the original, so the test can predict,
  // block or fail exactly the first folder the original tries.
  return WorkFolder(p.files, kTemp, p.process.seed, "QZU", 8).Path();
}

// The file double keys privateFolders and failOpen by lower-case path.
std::string LowerPath(std::string path) {
  for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return path;
}

class UninstallHandoverTest : public test::UninstallTest {
 protected:
  void SetUp() override {
    // The process runs as the installed uninstaller, with process id 500.
    p.process.programPath = test::kDemoProgram;
    p.process.processId = 500;
  }
};

TEST_F(UninstallHandoverTest, TheOriginalRunsItsCopyFromAFolderOfItsOwn) {
  // An exit code up to 3 from the copy is returned unchanged; any other, such as 0xC0000005,
  // becomes kInstallStopped.
  for (const std::uint32_t code : {0u, 1u, 2u, 3u, 0xC0000005u}) {
    SCOPED_TRACE(code);
    p.process.started.clear();
    p.files.privateFolders.clear();
    p.process.exitCode = code;
    std::string copy;
    bool copied = false, held = false;
    p.process.onStart = [&](const std::string& line) {
      // The copy's path lies between the first two quotes of its command line.
      copy = line.substr(1, line.find('"', 1) - 1);
      copied = p.files.Data(copy) == "MZ uninstaller";
      // Nobody may replace the copy while it runs; reading it (to run it) stays possible.
      held = p.files.Open(copy, OpenMode{file_access::kWrite, file_share::kRead | file_share::kWrite,
                                         file_disposition::kOpenExisting, 0}) == kInvalidFile;
      const FileHandle reader = p.files.Open(
          copy, OpenMode{file_access::kRead, file_share::kRead | file_share::kWrite, file_disposition::kOpenExisting, 0});
      EXPECT_NE(reader, kInvalidFile);
      p.files.Close(reader);
      return true;
    };
    p.process.arguments = {"/s"};
    const int exit = RunUninstaller(services);
    EXPECT_EQ(exit, code <= 3 ? static_cast<int>(code) : exit_code::kInstallStopped);
    EXPECT_TRUE(copied);
    EXPECT_TRUE(held);
    const std::string folder = FirstCopyFolder(p);
    EXPECT_TRUE(std::regex_match(folder, std::regex(R"(.*\\Temp\\QZU[0-9]{8})"))) << folder;
    EXPECT_EQ(copy, folder + "\\QZUninstall.exe") << "a setup program waits for this name";
    // Exactly one folder is created as private, and it is the copy's folder.
    EXPECT_EQ(p.files.privateFolders.size(), 1u);
    EXPECT_TRUE(p.files.privateFolders.count(LowerPath(folder)));
    ASSERT_EQ(p.process.started.size(), 1u);
    EXPECT_EQ(p.process.started[0].commandLine,
              "\"" + copy + "\" /s \"/original=" + test::kDemoProgram + "\" /pid=500 /handle=500");
    EXPECT_TRUE(p.process.started[0].inheriting) << "the copy inherits the handle to the original";
    // The handle 500 given to the copy names process 500, the original.
    EXPECT_EQ(p.process.handles.at(500).id, 500u);
    EXPECT_EQ(p.process.started[0].workingFolder, kTemp) << "so that no folder of the installation is held";
    EXPECT_TRUE(p.process.started[0].waited);
    // After waiting for the copy, the original deletes it and then its folder, and leaves no file
    // handle open.
    EXPECT_FALSE(p.files.FileExists(copy)) << "the copy goes after its end";
    EXPECT_FALSE(p.files.DirectoryExists(folder)) << "and its folder";
    EXPECT_EQ(p.files.OpenHandles(), 0);
  }
}

// What a process of the same user placed in the temporary folder beforehand
// is never used, written through or removed, and does not stop the
// uninstallation.
TEST_F(UninstallHandoverTest, PlantedNamesAreLeftAloneAndDoNotBlock) {
  const std::string taken = FirstCopyFolder(p);
  // A file sits where the first folder would be created, so the original must draw another name.
  p.files.AddFile(taken, "planted: a file where the first folder would go");
  p.files.AddFile(kTemp + "\\QZUninstall.exe", "planted");
  // The planted file is held open with no sharing, so it cannot be deleted or replaced.
  p.files.Open(kTemp + "\\QZUninstall.exe", OpenMode{file_access::kRead, 0, file_disposition::kOpenExisting, 0});
  std::string copy;
  p.process.onStart = [&](const std::string& line) {
    copy = line.substr(1, line.find('"', 1) - 1);
    return true;
  };
  EXPECT_EQ(RunUninstaller(services), exit_code::kCompleted);
  EXPECT_EQ(p.files.Data(taken), "planted: a file where the first folder would go");
  EXPECT_EQ(p.files.Data(kTemp + "\\QZUninstall.exe"), "planted");
  EXPECT_FALSE(copy.empty());
  // The copy ends up in a second drawn folder, not the planted one.
  EXPECT_NE(ExtractFileDir(copy), taken);
  EXPECT_TRUE(std::regex_match(copy, std::regex(R"(.*\\Temp\\QZU[0-9]{8}\\QZUninstall\.exe)"))) << copy;
  // The second folder is removed after the run like the first would have been.
  EXPECT_FALSE(p.files.DirectoryExists(ExtractFileDir(copy)));
}

TEST_F(UninstallHandoverTest, ACopyStillHeldIsRemovedWithItsFolderAtRestart) {
  std::string copy;
  p.process.onStart = [&](const std::string& line) {
    copy = line.substr(1, line.find('"', 1) - 1);
    // The helper still runs from the copy.
    p.files.Open(copy, OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting, 0});
    return true;
  };
  EXPECT_EQ(RunUninstaller(services), exit_code::kCompleted);
  // Both go at restart, the copy first and then its folder, since the folder cannot go while it
  // still holds the copy.
  EXPECT_EQ(p.files.deletesAtRestart, (std::vector<std::string>{copy, ExtractFileDir(copy)}));
}

TEST_F(UninstallHandoverTest, ACopyThatCannotBeMadeOrStartedChangesNothing) {
  const std::string copy = FirstCopyFolder(p) + "\\QZUninstall.exe";
  // Opening the copy's path fails, so copying it fails.
  p.files.failOpen.insert(LowerPath(copy));
  EXPECT_EQ(RunUninstaller(services), exit_code::kEndedBeforeInstall);
  ASSERT_EQ(p.dialogs.shown.size(), 1u);
  // Not silent, a box names the copy's path; nothing is started and the drawn folder is removed.
  EXPECT_EQ(p.dialogs.shown[0].text, "The uninstaller could not be copied to " + copy + ".\r\n\r\nNothing was removed.");
  EXPECT_TRUE(p.process.started.empty());
  EXPECT_FALSE(p.files.DirectoryExists(FirstCopyFolder(p)));

  p.files.failOpen.clear();
  p.process.startSucceeds = false;
  p.process.arguments = {"/s"};
  p.dialogs.shown.clear();
  // Silent and with a copy that cannot start, the run ends the same way with no box.
  EXPECT_EQ(RunUninstaller(services), exit_code::kEndedBeforeInstall);
  EXPECT_TRUE(p.dialogs.shown.empty()) << "silent";
  EXPECT_FALSE(p.files.DirectoryExists(FirstCopyFolder(p)));

  // No folder at all: the temporary folder is gone.
  p.process.startSucceeds = true;
  p.process.started.clear();
  p.process.tempFolder = "C:\\No Such Temp";
  p.process.arguments = {};
  // Without a temporary folder no copy folder can be drawn, and a different message names the
  // missing folder.
  EXPECT_EQ(RunUninstaller(services), exit_code::kEndedBeforeInstall);
  ASSERT_EQ(p.dialogs.shown.size(), 1u);
  EXPECT_EQ(p.dialogs.shown[0].text,
            "The uninstaller could not create a folder for its copy in C:\\No Such Temp.\r\n\r\nNothing was removed.");
  EXPECT_TRUE(p.process.started.empty());
}

TEST_F(UninstallHandoverTest, TheOriginalWaitsAWhileForAnotherUninstallationsCopy) {
  // Another uninstallation's copy (its helper, say) runs.
  p.processes.processes = std::vector<ProcessEntry>{{9, "qzuninstall.exe"}};
  EXPECT_EQ(RunUninstaller(services), exit_code::kCompleted);
  // The waiting adds up to 30000 ms, and then the copy is started all the same.
  EXPECT_EQ(p.pump.slept, 30000u) << "it gives up after 30 s and goes on all the same";
  EXPECT_EQ(p.process.started.size(), 1u);

  p.processes.processes = std::vector<ProcessEntry>{{9, "explorer.exe"}};
  p.pump.slept = 0;
  EXPECT_EQ(RunUninstaller(services), exit_code::kCompleted);
  // With no such process the original does not wait at all.
  EXPECT_EQ(p.pump.slept, 0u);
}

constexpr std::uint32_t kHandle = test::kOriginalHandle;  // 680
const std::string kCopyInFolder = kTemp + "\\QZU12345678\\QZUninstall.exe";
const std::string kEvil = kTemp + "\\evil\\Uninstall.exe";
const std::string kVictim = "C:\\Users\\Ann\\Documents\\thesis.doc";

// The copy and the helper as the original and the copy start them, and as
// someone else might: a table of starts, each accepted or refused with its
// reason logged and nothing changed.
class HandoverProofTest : public test::UninstallTest {
 protected:
  const std::string copy_ = kCopyInFolder;
  const std::string evil_ = kEvil;
  const std::string victim_ = kVictim;

  // The process runs as a copy in the temporary folder: elevated, with process id 600 and the
  // original's id as its parent. It inherits a handle naming the original's process, which runs
  // the installed uninstaller elevated.
  void SetUp() override {
    p.process.programPath = copy_;
    p.process.processId = 600;
    p.process.parentId = test::kOriginalId;
    p.process.elevated = true;
    p.process.handles = {{kHandle, ProcessIdentity{test::kOriginalId, test::kDemoProgram, true}}};
    p.files.AddFile(copy_, "MZ");
    p.files.AddFile(test::kDemoDir + std::string("\\demo.exe"), "MZ demo");
    p.files.AddFile(victim_, "my thesis");
    Record(test::RecordHead() +
           test::ListSection("Files", {test::kDemoRecord, test::kDemoProgram, test::kDemoDir + std::string("\\demo.exe")}) +
           test::ListSection("Folders", {test::kDemoDir}));
    // A record a user could write, beside a path a user chose.
    p.files.AddFolder(ExtractFileDir(evil_));
    p.files.AddFile(evil_, "MZ");
    // A record that would delete the victim's file and run a command sits beside the forged path,
    // so any run that trusts it would change files.
    p.files.AddFile(ExtractFileDir(evil_) + "\\Uninstall.ini",
                    test::RecordHead() + test::ListSection("Files", {victim_}) +
                        test::ListSection("ExecBeforeUninstall", {"cmd.exe /c del C:\\WINDOWS\\win.ini"}));
    p.log.started = true;
  }

  std::vector<std::string> CopyArguments(const std::string& original = test::kDemoProgram,
                                         const std::string& pid = "77", const std::string& handle = "680") {
    std::vector<std::string> arguments = {"/s", "/original=" + original, "/pid=" + pid};
    // An empty handle leaves "/handle=" out altogether.
    if (!handle.empty()) arguments.push_back("/handle=" + handle);
    return arguments;
  }
};

// Accepted starts are the genuine one, the path in another case, and both processes unelevated. A
// start is refused when the handle's program differs from "/original=", the handle's process
// differs from "/pid=", no handle or a non-process handle is named, the copy is elevated but the
// original is not, or the parent is not the original. Each refusal has its own logged reason.
TEST_F(HandoverProofTest, TheCopyActsOnlyWhenTheOriginalStartedIt) {
  struct Case {
    const char* what;
    std::function<void(test::TestPlatform&)> change;
    std::vector<std::string> arguments;
    std::string reason;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {"genuine", nullptr, CopyArguments(), ""},
      {"the path as Windows compares it", nullptr,
       CopyArguments("c:\\PROGRAM FILES\\demo\\uninstall.EXE"), ""},
      {"both without elevation", [](test::TestPlatform& t) {
         t.process.elevated = false;
         t.process.handles[kHandle].elevated = false;
       },
       CopyArguments(), ""},
      {"forged /original= in a user folder", nullptr, CopyArguments(evil_),
       "process 77 runs C:\\Program Files\\Demo\\Uninstall.exe, not " + std::string()},
      {"an Uninstall.exe in another folder", nullptr, CopyArguments("C:\\Program Files\\Other\\Uninstall.exe"),
       "process 77 runs"},
      {"wrong /pid=", nullptr, CopyArguments(test::kDemoProgram, "78"), "the handle names process 77, not process 78"},
      {"no handle", nullptr, CopyArguments(test::kDemoProgram, "77", ""),
       "no handle of the original process was inherited"},
      {"a handle that is not a process's", nullptr, CopyArguments(test::kDemoProgram, "77", "684"),
       "handle 684 is not a process handle of this process"},
      {"a handle to another process", [](test::TestPlatform& t) {
         // 0x2AC is 684, the handle named on the command line for this case.
         t.process.handles[0x2AC] = ProcessIdentity{90, "C:\\WINDOWS\\explorer.exe", true};
       },
       CopyArguments(test::kDemoProgram, "90", "684"), "process 90 runs C:\\WINDOWS\\explorer.exe"},
      {"the original's process not elevated", [](test::TestPlatform& t) {
         t.process.handles[kHandle].elevated = false;
       },
       CopyArguments(), "process 77 is not elevated, this process is"},
      {"a parent other than the original", [](test::TestPlatform& t) { t.process.parentId = 5; },
       CopyArguments(), "this process was started by process 5, not by 77"},
      // The forger's own program, copied beside its record, started the copy.
      {"the forger's process as the original", [](test::TestPlatform& t) {
         // The handle now names an unelevated process running the forged program, so the start is
         // refused.
         t.process.handles[kHandle] = ProcessIdentity{test::kOriginalId, kEvil, false};
       },
       CopyArguments(kTemp + "\\evil\\Uninstall.exe"), "process 77 is not elevated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case begins from a fresh state, because the cases before it deleted files or changed
    // the handles.
    SetUp();
    p.process.started.clear();
    p.log.lines.clear();
    p.files.deletesAtRestart.clear();
    if (c.change) c.change(p);
    p.process.arguments = c.arguments;
    const int exit = RunUninstaller(services);
    if (c.reason.empty()) {
      EXPECT_EQ(exit, exit_code::kCompleted);
      EXPECT_FALSE(p.files.FileExists(test::kDemoDir + std::string("\\demo.exe")));
      ASSERT_EQ(p.process.started.size(), 1u) << "the helper";
      EXPECT_TRUE(p.process.started[0].inheriting);
      // The copy starts the helper with the handle inherited and does not wait for it; "/pid=" and
      // "/handle=" are passed on unchanged.
      EXPECT_FALSE(p.process.started[0].waited);
      EXPECT_NE(p.process.started[0].commandLine.find(" /pid=77 /handle=680 /helper"), std::string::npos)
          << p.process.started[0].commandLine;
    } else {
      EXPECT_EQ(exit, exit_code::kEndedBeforeInstall);
      EXPECT_TRUE(p.files.FileExists(test::kDemoDir + std::string("\\demo.exe")));
      EXPECT_TRUE(p.files.FileExists(test::kDemoRecord));
      EXPECT_EQ(p.files.Data(victim_), "my thesis");
      EXPECT_TRUE(p.process.started.empty()) << "no command, no helper";
      // A refused start deletes nothing, starts nothing, schedules nothing and shows no box with
      // "/s", but logs why it refused.
      EXPECT_TRUE(p.files.deletesAtRestart.empty());
      EXPECT_TRUE(p.dialogs.shown.empty()) << "silent";
      EXPECT_NE(p.log.Text().find("Refused: not started by the uninstaller: " + c.reason),
                std::string::npos)
          << p.log.Text();
    }
  }
}

TEST_F(HandoverProofTest, AForgedStartThatIsNotSilentSaysSoBriefly) {
  p.process.arguments = {"/original=" + evil_, "/pid=77"};
  EXPECT_EQ(RunUninstaller(services), exit_code::kEndedBeforeInstall);
  // Without "/s", a refusal shows one short box and no reason.
  EXPECT_EQ(Texts(), std::vector<std::string>{"This program was not started by the uninstaller.\r\n\r\nNothing was removed."});
}

// The helper removes the original's file and then its folder, when empty;
// paths on its command line are no part of what it removes.
TEST_F(HandoverProofTest, TheHelperRemovesOnlyTheOriginalAndItsFolder) {
  struct Case {
    const char* what;
    std::function<void(test::TestPlatform&)> change;
    std::vector<std::string> arguments;
    std::string reason;  // empty: accepted
  };
  const std::string original = test::kDemoProgram;
  const std::vector<Case> cases = {
      {"genuine", nullptr, {"/original=" + original, "/pid=77", "/handle=680", "/helper"}, ""},
      {"with extra paths", nullptr,
       {"/original=" + original, "/pid=77", "/handle=680", "/helper", victim_, "C:\\WINDOWS\\win.ini"}, ""},
      {"forged /original= at a victim", nullptr, {"/original=" + victim_, "/pid=77", "/handle=680", "/helper"},
       "process 77 runs"},
      {"no handle", nullptr, {"/original=" + original, "/pid=77", "/helper", victim_},
       "no handle of the original process was inherited"},
      {"the installed program as the helper", [](test::TestPlatform& t) { t.process.programPath = test::kDemoProgram; },
       {"/original=" + original, "/pid=77", "/handle=680", "/helper"},
       "the helper runs from C:\\Program Files\\Demo\\Uninstall.exe, not from the uninstaller's copy"},
      {"the original's process not elevated", [](test::TestPlatform& t) { t.process.handles[kHandle].elevated = false; },
       {"/original=" + original, "/pid=77", "/handle=680", "/helper"}, "process 77 is not elevated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The files are reset per case, and the record and demo.exe are deleted so that the folder
    // holds only the original.
    p.files.AddFile(original, "MZ");
    p.files.AddFile(victim_, "my thesis");
    p.files.AddFile("C:\\WINDOWS\\win.ini", "[windows]");
    p.files.DeleteFile(test::kDemoRecord);
    p.files.DeleteFile(test::kDemoDir + std::string("\\demo.exe"));
    p.process.programPath = copy_;
    p.process.handles[kHandle] = ProcessIdentity{test::kOriginalId, test::kDemoProgram, true};
    p.process.waitedForHandles.clear();
    p.log.lines.clear();
    if (c.change) c.change(p);
    p.process.arguments = c.arguments;
    const int exit = RunUninstaller(services);
    EXPECT_EQ(p.files.Data(victim_), "my thesis");
    EXPECT_EQ(p.files.Data("C:\\WINDOWS\\win.ini"), "[windows]");
    if (c.reason.empty()) {
      EXPECT_EQ(exit, exit_code::kCompleted);
      // The helper waits for the original's end once, through the inherited handle.
      EXPECT_EQ(p.process.waitedForHandles.size(), 1u) << "it waits through the handle";
      EXPECT_FALSE(p.files.FileExists(original));
      EXPECT_FALSE(p.files.DirectoryExists(test::kDemoDir));
      // The emptied Demo folder goes, but the folder above it stays.
      EXPECT_TRUE(p.files.DirectoryExists("C:\\Program Files"));
      EXPECT_TRUE(p.files.deletesAtRestart.empty());
    } else {
      EXPECT_EQ(exit, exit_code::kEndedBeforeInstall);
      EXPECT_TRUE(p.files.FileExists(original));
      EXPECT_TRUE(p.process.waitedForHandles.empty());
      EXPECT_NE(p.log.Text().find("Refused: not started by the uninstaller: " + c.reason),
                std::string::npos)
          << p.log.Text();
    }
  }
}

TEST_F(HandoverProofTest, TheHelperLeavesAFolderThatHoldsMore) {
  p.files.DeleteFile(test::kDemoRecord);
  p.files.DeleteFile(test::kDemoDir + std::string("\\demo.exe"));
  // A file of the user's keeps the folder from being empty.
  p.files.AddFile(test::kDemoDir + std::string("\\notes.txt"), "the user's");
  p.process.arguments = {"/original=" + std::string(test::kDemoProgram), "/pid=77", "/handle=680", "/helper"};
  EXPECT_EQ(RunUninstaller(services), exit_code::kCompleted);
  EXPECT_FALSE(p.files.FileExists(test::kDemoProgram));
  EXPECT_EQ(p.files.Data(test::kDemoDir + std::string("\\notes.txt")), "the user's");
  // The kept folder is not scheduled for restart either.
  EXPECT_TRUE(p.files.deletesAtRestart.empty());
}

TEST_F(HandoverProofTest, WhatTheHelperCannotRemoveGoesAtRestart) {
  p.files.DeleteFile(test::kDemoRecord);
  p.files.DeleteFile(test::kDemoDir + std::string("\\demo.exe"));
  p.files.Open(test::kDemoProgram, OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting, 0});
  // The original is held open and never ends, so deleting it fails.
  p.process.waitEnds = false;  // the original does not end in time
  p.process.arguments = {"/original=" + std::string(test::kDemoProgram), "/pid=77", "/handle=680", "/helper"};
  EXPECT_EQ(RunUninstaller(services), exit_code::kCompleted);
  // The file goes at restart before its folder.
  EXPECT_EQ(p.files.deletesAtRestart, (std::vector<std::string>{test::kDemoProgram, test::kDemoDir}));
}

// Folders above the original's that held only it are no part of the
// helper's work: the copy marks them for the next start of Windows.
TEST_F(HandoverProofTest, FoldersAboveTheOriginalsGoAtRestart) {
  const std::string vendor = "C:\\Program Files\\Vendor";
  const std::string dir = vendor + "\\Demo";
  const std::string program = dir + "\\Uninstall.exe";
  p.files.AddFile(program, "MZ");
  p.files.AddFile(dir + "\\Uninstall.ini", test::RecordHead() +
                                               test::ListSection("Files", {dir + "\\Uninstall.ini", program}) +
                                               test::ListSection("Folders", {vendor, dir}));
  // Seal is applied to the new record before the run.
  Seal(dir + "\\Uninstall.ini");
  p.process.handles[kHandle] = ProcessIdentity{test::kOriginalId, program, true};
  p.process.arguments = {"/s", "/original=" + program, "/pid=77", "/handle=680"};
  EXPECT_EQ(RunUninstaller(services), exit_code::kCompleted);
  ASSERT_EQ(p.process.started.size(), 1u);
  // The copy ran with "/s", but the helper's command line has none.
  EXPECT_EQ(p.process.started[0].commandLine,
            "\"" + copy_ + "\" \"/original=" + program + "\" /pid=77 /handle=680 /helper");
  // Only Vendor is scheduled; Demo and the original are the helper's.
  EXPECT_EQ(p.files.deletesAtRestart, std::vector<std::string>{vendor});
}

TEST_F(HandoverProofTest, WithoutAHelperTheOriginalAndItsFolderGoAtRestart) {
  p.process.arguments = {"/original=" + std::string(test::kDemoProgram), "/pid=77", "/handle=680"};
  p.process.startSucceeds = false;
  // The three boxes are answered Yes to remove, OK for the notice and No to "Restart now?".
  p.dialogs.answers = {mb::kIdYes, mb::kIdOk, mb::kIdNo};
  EXPECT_EQ(RunUninstaller(services), exit_code::kCompleted);
  // The helper cannot start, so the copy schedules the original and then its folder for restart.
  EXPECT_EQ(p.files.deletesAtRestart, (std::vector<std::string>{test::kDemoProgram, test::kDemoDir}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Remove Demo?", "Demo was removed.", "Restart now?"}));
}

}  // namespace
}  // namespace qz
