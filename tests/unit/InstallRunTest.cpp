/*
 * Drives whole installation runs through RunHarness and checks what each run leaves behind. The
 * harness packs [Files] lines and cabinets into a memory program file, and doubles answer the
 * dialog, registry, profile and pump calls. Each test builds a fresh harness, calls Package before
 * Run, and may adjust the doubles in h.p between the two. Afterwards it reads the installed files,
 * the Uninstall.ini record, the Add/Remove registry entry, the progress and status controls, the
 * dialogs shown and the open handles. Table-driven tests wrap each row in SCOPED_TRACE so a
 * failure names its row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <set>

#include "doubles/RunHarness.h"
#include "install/FileStep.h"
#include "run/RecordSeal.h"

namespace qz {
namespace {

using test::PayloadFile;
using test::RunHarness;

// The installation folder every expectation is built on. It is the normalised form of the edit
// field's text, with no trailing backslash.
const std::string kDir = "C:\\Program Files\\Demo";

// Turns a brace list of C strings into the vector<string> that RecordList returns, so expected
// lists can be written inline.
std::vector<std::string> L(std::initializer_list<const char*> items) { return {items.begin(), items.end()}; }

TEST(InstallRun, InstallsFilesAndRecordsWhatItMade) {
  RunHarness h;
  // The leading spaces, trailing backslash and tab are put in on purpose. The run must trim them
  // before it builds any target path.
  h.C(kIdEdit1).SetText("  C:\\Program Files\\Demo\\ \t");
  // The third file's fourth field is "No", so it is installed but not recorded. Its 5000 bytes
  // span several copy blocks.
  h.Package({{"<InstallDir>\\readme.txt", "read me"},
             {"<InstallDir>\\docs\\guide\\a.txt", "guide"},
             {"<InstallDir>\\data\\b.bin", std::string(5000, 'b'), "Overwrite", "No"}},
            "Uninstall=1\r\n");
  ASSERT_TRUE(h.Run());

  EXPECT_EQ(h.C(kIdEdit1).Text(), kDir) << "the installation folder is normalised";
  EXPECT_EQ(h.Installed(kDir + "\\readme.txt"), "read me");
  EXPECT_EQ(h.Installed(kDir + "\\docs\\guide\\a.txt"), "guide");
  EXPECT_EQ(h.Installed(kDir + "\\data\\b.bin"), std::string(5000, 'b'));
  // The cursor landing exactly on payloadEnd shows every cabinet was consumed, none read short or
  // twice.
  EXPECT_EQ(h.state.PayloadCursor, h.payloadEnd);
  EXPECT_FALSE(h.state.InstallErrors);
  EXPECT_EQ(h.M(kIdProgressBar1).Position(), 100);
  EXPECT_EQ(h.C(kIdLabel8).Text(), "Finishing setup...");
  EXPECT_EQ(h.p.files.OpenHandles(), 0);

  // Outer folders first; only those made for lines marked for removal.
  const std::string record = kDir + "\\Uninstall.ini";
  // Even C:\Program Files is listed because the memory file system starts without it. The folder
  // made only for data\b.bin is absent since that line is marked No.
  EXPECT_EQ(h.RecordList(record, "Folders"),
            L({"C:\\Program Files", "C:\\Program Files\\Demo", "C:\\Program Files\\Demo\\docs",
               "C:\\Program Files\\Demo\\docs\\guide"}));
  // The record file itself comes first, then the recorded files in [Files] order. b.bin is absent
  // for the same reason as its folder.
  EXPECT_EQ(h.RecordList(record, "Files"), (std::vector<std::string>{record, kDir + "\\readme.txt",
                                                                     kDir + "\\docs\\guide\\a.txt"}));
  EXPECT_EQ(h.Record("General", "InstallDir"), kDir);
  // This is the per-user program group, since AllUsersMenu is not set in this package.
  EXPECT_EQ(h.Record("General", "ProgramGroupDir"), "C:\\Users\\ann\\Start Menu\\Programs\\Demo");
  EXPECT_EQ(h.Record("Messages", "0"), "Demo 1.0 Uninstall");
  EXPECT_EQ(h.Record("Messages", "2"), "Removed.%nBye");
  EXPECT_EQ(h.Record("Updater", "7"), "Version %s is out%nGet it?") << "a line break is stored as %n";
}

TEST(InstallRun, OverwriteModesAgainstExistingAndMissingFiles) {
  // One row per mode and situation: whether a.txt already holds "old", the dialog answer queued,
  // and the content a.txt must end with.
  struct Case {
    const char* mode;
    bool exists;
    int answer;  // to the overwrite question, 0: none expected
    const char* result;
  } cases[] = {
      {"Overwrite", true, 0, "new"},   {"Overwrite", false, 0, "new"}, {"Skip", true, 0, "old"},
      {"Skip", false, 0, "new"},       {"Ask", true, mb::kIdYes, "new"}, {"Ask", true, mb::kIdNo, "old"},
      {"Ask", false, 0, "new"},        {"overwrite", true, 0, "new"},  {"anything", true, 0, "new"},
  };
  // Lowercase "overwrite" and the unknown "anything" both end up overwriting, like "Overwrite".
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.exists ? " over an existing file" : " to a new file"));
    RunHarness h;
    // b.txt follows a.txt so that a skipped or kept first file still proves the run moved on to
    // the next cabinet.
    h.Package({{"<InstallDir>\\a.txt", "new", c.mode}, {"<InstallDir>\\b.txt", "next"}}, "Uninstall=1\r\n");
    // Seeding "old" is what makes the mode matter; without it every mode writes "new".
    if (c.exists) h.p.files.AddFile(kDir + "\\a.txt", "old");
    // An answer is queued only for the rows that expect the overwrite question.
    if (c.answer) h.p.dialogs.answers.push_back(c.answer);
    ASSERT_TRUE(h.Run());
    EXPECT_EQ(h.Installed(kDir + "\\a.txt"), c.result);
    EXPECT_EQ(h.Installed(kDir + "\\b.txt"), "next") << "the cursor moved past the first cabinet";
    EXPECT_EQ(h.p.dialogs.shown.size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(h.p.dialogs.shown[0].text, "File exists:\r\n" + kDir + "\\a.txt\r\nOverwrite?");
      EXPECT_EQ(h.p.dialogs.shown[0].caption, "Setup");
      EXPECT_EQ(h.p.dialogs.shown[0].flags, mb::kYesNo | mb::kIconQuestion);
    }
    const auto files = h.RecordList(kDir + "\\Uninstall.ini", "Files");
    const bool recorded = std::find(files.begin(), files.end(), kDir + "\\a.txt") != files.end();
    EXPECT_EQ(recorded, std::string(c.result) == "new") << "a kept file is not recorded";
  }
}

TEST(InstallRun, OverwriteOnlyIfNewerAsksTheVersionsThenTheTimes) {
  // Overwrite only if newer first extracts the packaged copy into QZCOMPARE under the work folder.
  // There its version and time can be read before the installed file is touched.
  const std::string copy = std::string(test::kWork) + "\\QZCOMPARE\\tool.dll";
  const std::string installed = kDir + "\\tool.dll";
  // Equal versions fall through to the times, as do rows without any version; a time equal to the
  // packaged copy's keeps the old file. A missing installed version lets any packaged version win,
  // "beta" never wins, and comma-separated versions compare like dotted ones.
  struct Case {
    const char* packagedVersion;  // "" for none
    const char* installedVersion;
    std::uint16_t installedDate;  // the packaged copy carries 0x5A8C (2025-04-12)
    bool replaced;
  } cases[] = {
      {"1.2.0.16", "1.2.0.15", 0x5B21, true},  {"1.2.0.15", "1.2.0.16", 0x5021, false},
      {"3.0.0.1", "3.0.0.1", 0x5021, true},     {"3.0.0.1", "3.0.0.1", 0x5A8C, false},
      {"1.0.0.1", "", 0x5021, true},            {"beta", "1.0", 0x5021, false},
      {"", "", 0x5B21, false},                  {"1, 0, 0, 2", "1, 0, 0, 1", 0x5B21, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.packagedVersion) + " over " + c.installedVersion);
    RunHarness h;
    h.Package({{"<InstallDir>\\tool.dll", "new", "Overwrite only if newer"}});
    h.p.files.AddFile(installed, "old");
    // The time half is the same in every row, so only the date separates the rows.
    h.p.files.SetDosTime(installed, c.installedDate, 0x6000);
    auto version = [&](const std::string& path, const char* text) {
      // An empty text means the file gets no version resource at all, not an empty FileVersion.
      if (!*text) return;
      // The StringFileInfo path names the same language and code-page pair as the translation
      // entry, so a lookup through the translation table finds this FileVersion.
      h.p.versions.files[path] = {VersionTranslation{0x0409, 0x04B0},
                                  {{"\\StringFileInfo\\040904B0\\FileVersion", text}}};
    };
    version(copy, c.packagedVersion);
    version(installed, c.installedVersion);
    ASSERT_TRUE(h.Run());
    EXPECT_EQ(h.Installed(installed), c.replaced ? "new" : "old");
    EXPECT_EQ(h.state.PayloadCursor, h.payloadEnd);
    EXPECT_FALSE(h.p.files.Has(std::string(test::kWork) + "\\QZCOMPARE")) << "the comparison leaves nothing behind";
  }
}

TEST(InstallRun, TheComparisonCopyMeetsNoFileOfTheWorkFolder) {
  RunHarness h;
  // The packaged file shares its name with the work folder's own setup.ini, which holds the run's
  // lines. A comparison copy extracted beside it would replace that file.
  h.Package({{"<InstallDir>\\setup.ini", "packaged", "Overwrite only if newer"}});
  // Snapshot taken before the run and compared with the file after it.
  const std::string ownIni = h.p.files.Data(std::string(test::kWork) + "\\setup.ini");
  h.p.files.AddFile(kDir + "\\setup.ini", "installed");  // no versions, no time: the packaged copy is newer
  ASSERT_TRUE(h.Run());
  EXPECT_EQ(h.Installed(kDir + "\\setup.ini"), "packaged");
  EXPECT_EQ(h.p.files.Data(std::string(test::kWork) + "\\setup.ini"), ownIni);
}

TEST(InstallRun, ProgressFollowsTheLinesAndTheCopy) {
  // RoundHalfEven sends exact halves to the even neighbour and rounds other values to the nearest.
  EXPECT_EQ(RoundHalfEven(12.5), 12);
  EXPECT_EQ(RoundHalfEven(13.5), 14);
  EXPECT_EQ(RoundHalfEven(33.3), 33);
  EXPECT_EQ(RoundHalfEven(66.7), 67);
  // FilesCount 8: each line has 12 of the bar; the eighth starts at 88.
  EXPECT_EQ(CopyProgress(0, 8, 0, 1000), 0);
  EXPECT_EQ(CopyProgress(0, 8, 1000, 1000), 12);
  EXPECT_EQ(CopyProgress(7, 8, 0, 1000), 88);
  // FilesCount 3: 33 per line, lines start at 0, 33, 67.
  EXPECT_EQ(CopyProgress(1, 3, 0, 10), 33);
  // The third of three lines fully copied gives 100 × 3 / 3 = 100, the end of the bar.
  EXPECT_EQ(CopyProgress(2, 3, 5000, 5000), 100);

  RunHarness h;
  std::vector<PayloadFile> files;
  // Eight files of 20,000 bytes take about ten 2,048-byte blocks each, so the bar gets many
  // positions inside each file's share.
  for (int i = 0; i < 8; ++i) files.push_back({"<InstallDir>\\f" + std::to_string(i) + ".txt", std::string(20000, 'x')});
  h.Package(files);
  ASSERT_TRUE(h.Run());
  const std::vector<int>& positions = h.M(kIdProgressBar1).positions;
  ASSERT_GE(positions.size(), 3u);
  EXPECT_EQ(positions.front(), 0);
  EXPECT_EQ(positions.back(), 100);
  // Strictly increasing means a position equal to the last one is never sent to the bar.
  for (std::size_t i = 1; i < positions.size(); ++i)
    EXPECT_LT(positions[i - 1], positions[i]) << "the bar only moves on, and only when it changes";
  // The first file's copy ends at 12; the eighth's first block lands just past 88.
  EXPECT_NE(std::find(positions.begin(), positions.end(), 12), positions.end());
  // One block of 2,048 out of 20,000 adds 12.5 × 2048 / 20000 ≈ 1.28 to 87.5. That makes about
  // 88.8, which rounds to 89.
  EXPECT_NE(std::find(positions.begin(), positions.end(), 89), positions.end());
}

// The run reads the [Files] lines there are: in key order wherever they
// stand, a key spelt otherwise than the run asks for it passed over, and a
// FilesCount far above the lines read no further than them.
// The action phase: each phase's status line, the file line cleared after
// it, the registry keys in ListBox1, and one settings broadcast exactly when
// [Environments] has lines.
TEST(InstallRun, TheActionPhasesShowTheirStatusAndBroadcastOnce) {
  // Each action line joins its fields with *?. The registry keys are written b before a, and
  // ListBox1 is expected to keep that file order rather than sort the keys.
  const std::string actions =
      "[Shortcuts]\r\n0=<InstallDir>\\Demo.lnk*?<InstallDir>\\a.txt*?*?*?*?*?Normal*?No\r\n"
      "[Registry]\r\nb=HKEY_CURRENT_USER*?Software\\Demo*?V*?STRING*?x*?No*?No\r\n"
      "a=HKEY_CURRENT_USER*?Software\\Demo*?W*?STRING*?y*?No*?No\r\n"
      "[INI]\r\n0=<InstallDir>\\demo.ini*?S*?K*?v*?Yes*?No\r\n";
  struct Case {
    const char* what;
    std::string sections;
    std::vector<std::string> listBox;
    std::size_t broadcasts;
  } cases[] = {
      {"environment lines", actions + "[Environments]\r\n0=DEMO_HOME*?<InstallDir>*?No*?No\r\n", {"b", "a"}, 1},
      {"an empty environment section", actions + "[Environments]\r\n", {"b", "a"}, 0},
      {"no environment section", actions, {"b", "a"}, 0},
      {"no action sections at all", "", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunHarness h;
    // The rows differ only in the action sections packed after the single file.
    h.Package({{"<InstallDir>\\a.txt", "a"}}, "", c.sections);
    ASSERT_TRUE(h.Run());
    // Installing, shortcuts, registry, INI, associations, environment,
    // others, and the last status.
    EXPECT_EQ(h.M(kIdLabel8).texts,
              (std::vector<std::string>{"Installing files...", "Creating shortcuts...", "Creating registry entries...",
                                        "Modifying INI files...", "Creating associations...", "Finishing setup...",
                                        "Finishing setup...", "Finishing setup..."}));
    // Label14 shows the file being copied and is set to "" after each of the six phases, hence at
    // least seven texts.
    const std::vector<std::string>& fileLines = h.M(kIdLabel14).texts;
    ASSERT_GE(fileLines.size(), 7u);
    EXPECT_EQ(fileLines.front(), kDir + "\\a.txt");
    EXPECT_EQ(std::count(fileLines.begin(), fileLines.end(), ""), 6) << "cleared after each of the six phases";
    EXPECT_EQ(fileLines.back(), "");
    EXPECT_EQ(h.C(kIdListBox1).Items(), c.listBox);
    EXPECT_EQ(h.p.registration.settingChanges, std::vector<std::string>(c.broadcasts, "Environment"));
    EXPECT_EQ(h.state.InstallErrors, c.broadcasts == 1) << "the unknown mode \"No\" is passed over, and counted";
  }
}

TEST(InstallRun, ReadsTheFileLinesThereAre) {
  // The [Files] line of key K as the harness packs it.
  const auto lineOf = [](const std::string& ini, const char* key) {
    const std::size_t at = ini.find(std::string("\n") + key + "=") + 1;
    return ini.substr(at, ini.find('\n', at) + 1 - at);
  };
  // In the third row the "0" prefix turns key 2 into 02. That names the same number but is never
  // asked for, so c.txt is not installed.
  struct Case {
    const char* what;
    std::string filesCount;
    std::function<std::string(const std::string& files0, const std::string& files1, const std::string& files2)> files;
    std::vector<std::string> installed;
  } cases[] = {
      // Far enough above for a run that asks for every number to read
      // 100,000 times (with 2,000,000,000 it would never end).
      {"FilesCount far above the lines", "100000",
       [](const std::string& l0, const std::string& l1, const std::string& l2) { return l0 + l1 + l2; },
       {"a", "b", "c"}},
      {"keys out of order", "3",
       [](const std::string& l0, const std::string& l1, const std::string& l2) { return l2 + l0 + l1; },
       {"a", "b", "c"}},
      {"a key with a leading zero is never asked for", "3",
       [](const std::string& l0, const std::string& l1, const std::string& l2) { return l0 + l1 + "0" + l2; },
       {"a", "b", "<none>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunHarness h;
    h.Package({{"<InstallDir>\\a.txt", "a"}, {"<InstallDir>\\b.txt", "b"}, {"<InstallDir>\\c.txt", "c"}});
    const std::string iniPath = std::string(test::kWork) + "\\setup.ini";
    const std::string ini = h.p.files.Data(iniPath);
    // Keeps setup.ini up to and including the nine characters of "[Files]\r\n", dropping the
    // original file lines.
    const std::string head = ini.substr(0, ini.find("[Files]\r\n") + 9);
    const std::string files = c.files(lineOf(ini, "0"), lineOf(ini, "1"), lineOf(ini, "2"));
    // Cuts out FilesCount's value from after "FilesCount=" up to the next \r\n and puts in the
    // row's count. The rebuilt lines then follow the header.
    h.p.files.AddFile(iniPath, head.substr(0, head.find("FilesCount=")) + "FilesCount=" + c.filesCount +
                                   head.substr(head.find("\r\n", head.find("FilesCount="))) + files);
    // Only the profile reads made during Run are counted.
    const int readsBefore = h.p.profile.reads;
    ASSERT_TRUE(h.Run());
    EXPECT_LT(h.p.profile.reads - readsBefore, 200) << "a read per line there is, not per number";
    const std::vector<std::string> installed = {h.Installed(kDir + "\\a.txt"), h.Installed(kDir + "\\b.txt"),
                                                h.Installed(kDir + "\\c.txt")};
    EXPECT_EQ(installed, c.installed);
  }
}

// Each row breaks the package or the folder creation in one way. Every row must stop the run with
// one OK error box, close all handles and leave the earlier record as it was.
TEST(InstallRun, FatalStopsShowTheirMessageAndReleaseEverything) {
  struct Case {
    const char* name;
    const char* line;  // the [Files] line 0, "" to use a good one
    const char* failFolder;
    const char* message;
    const char* caption;  // "": the system's own
    int sizeDelta = 0;    // added to the good line's cabinet size
  } cases[] = {
      {"three fields", "<InstallDir>\\a.txt?12?Overwrite", "", "The setup file is corrupted.", ""},
      {"empty fourth field", "<InstallDir>\\a.txt?12?Overwrite?", "", "The setup file is corrupted.", ""},
      {"size not a number", "<InstallDir>\\a.txt?twelve?Overwrite?Yes", "", "The setup file is corrupted.", ""},
      {"negative size", "<InstallDir>\\a.txt?-5?Overwrite?Yes", "", "The setup file is corrupted.", ""},
      {"size past the package", "<InstallDir>\\a.txt?99999?Overwrite?Yes", "", "The setup file is corrupted.", ""},
      // The last cabinet ends where the ten-byte trailer begins.
      {"size into the trailer by a byte", "", "", "The setup file is corrupted.", "", 1},
      {"size to the end of the trailer", "", "", "The setup file is corrupted.", "", 10},
      {"folder refused", "", "C:\\Program Files\\Demo\\sub", "Error creating directory:\r\nC:\\Program Files\\Demo\\sub",
       "Setup"},
      {"network path", "\\\\server\\share\\a.txt?12?Overwrite?Yes", "", "Error creating directory:\r\n", "Setup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunHarness h;
    h.Package({{"<InstallDir>\\sub\\a.txt", "data"}}, "Uninstall=1\r\n");
    const std::string iniPath = std::string(test::kWork) + "\\setup.ini";
    const std::string ini = h.p.files.Data(iniPath);
    // A bad line replaces everything from "0=" on, so it becomes the only [Files] line.
    if (*c.line) h.p.files.AddFile(iniPath, ini.substr(0, ini.find("0=")) + "0=" + c.line + "\r\n");
    if (c.sizeDelta) {
      // The size is the second field: the text between the first and second '?' after "0=".
      const std::size_t sizeAt = ini.find('?', ini.find("0=")) + 1, sizeEnd = ini.find('?', sizeAt);
      const int size = std::stoi(ini.substr(sizeAt, sizeEnd - sizeAt));
      // Only the size changes. A delta of 1 or 10 reaches into the ten-byte trailer, which must
      // count as corrupt.
      h.p.files.AddFile(iniPath, ini.substr(0, sizeAt) + std::to_string(size + c.sizeDelta) + ini.substr(sizeEnd));
    }
    if (*c.failFolder) h.p.files.failCreateDirectory.insert("c:\\program files\\demo\\sub");  // as the double keys it
    // The installation folder already exists, so only the sub folder is created and only its
    // refusal fails.
    h.p.files.AddFolder(kDir);
    // An earlier record whose content must come through the fatal stop unchanged.
    h.p.files.AddFile(kDir + "\\Uninstall.ini", "[Files]\r\n0=earlier\r\n");
    EXPECT_FALSE(h.Run());
    ASSERT_EQ(h.p.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.p.dialogs.shown[0].text, c.message);
    EXPECT_EQ(h.p.dialogs.shown[0].caption, c.caption);
    EXPECT_EQ(h.p.dialogs.shown[0].flags, mb::kOk | mb::kIconError);
    EXPECT_EQ(h.p.files.OpenHandles(), 0);
    EXPECT_EQ(h.p.files.Data(kDir + "\\Uninstall.ini"), "[Files]\r\n0=earlier\r\n")
        << "the installed record is not updated";
  }
}

// What the run does outside the guard of a single line (reading the program
// file, making the scratch cabinet, the comparison) ends in the fatal stop
// with the scratch-cabinet message, and leaves nothing of its own behind.
TEST(InstallRun, TheUnguardedOperationsEndInTheFatalStop) {
  struct Case {
    const char* name;
    // A pointer to one of the double's failure sets, so each row picks which operation fails. It
    // is null for the row that fails through the cabinet entry name instead.
    std::set<std::string> test::MemoryFileSystem::*failing;
    const char* path;  // lower-case, as the double keys it
    const char* entryName;
  } cases[] = {
      {"program file not opened", &test::MemoryFileSystem::failOpen, "c:\\media\\setup.exe", ""},
      {"program file not read", &test::MemoryFileSystem::failRead, "c:\\media\\setup.exe", ""},
      {"seek refused", &test::MemoryFileSystem::failSeek, "c:\\media\\setup.exe", ""},
      {"scratch cabinet not made", &test::MemoryFileSystem::failOpen, "c:\\temp\\qztmp123\\file.cab", ""},
      {"comparison folder not made", &test::MemoryFileSystem::failCreateDirectory,
       "c:\\temp\\qztmp123\\qzcompare", ""},
      {"comparison extraction fails", nullptr, "", "..\\unsafe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunHarness h;
    // Overwrite only if newer over an existing tool.dll forces the comparison step, so every
    // operation named in the rows is reached.
    PayloadFile file{"<InstallDir>\\tool.dll", "new", "Overwrite only if newer"};
    file.entryName = c.entryName;
    h.Package({file}, "Uninstall=1\r\n");
    h.p.files.AddFolder(kDir);
    h.p.files.AddFile(kDir + "\\tool.dll", "old");
    h.p.files.AddFile(kDir + "\\Uninstall.ini", "[Files]\r\n0=earlier\r\n");
    if (c.failing) (h.p.files.*c.failing).insert(c.path);
    EXPECT_FALSE(h.Run());
    ASSERT_EQ(h.p.dialogs.shown.size(), 1u);
    // Every row, the comparison failures included, shows the same scratch-cabinet message with the
    // system text for access denied.
    EXPECT_EQ(h.p.dialogs.shown[0].text,
              "Error creating file:\r\n" + std::string(test::kWork) + "\\file.cab\r\n\r\nAccess is denied.");
    EXPECT_EQ(h.p.dialogs.shown[0].flags, mb::kOk | mb::kIconError);
    EXPECT_EQ(h.p.files.OpenHandles(), 0);
    EXPECT_EQ(h.Installed(kDir + "\\tool.dll"), "old");
    EXPECT_EQ(h.p.files.Data(kDir + "\\Uninstall.ini"), "[Files]\r\n0=earlier\r\n");
    EXPECT_FALSE(h.p.files.Has(std::string(test::kWork) + "\\QZCOMPARE"));
  }
}

// A packaged file whose cabinet entry lies in a subfolder is compared from
// there; the comparison's folder goes with all it holds.
TEST(InstallRun, TheComparisonFolderGoesWithItsSubfolders) {
  RunHarness h;
  PayloadFile file{"<InstallDir>\\tool.dll", "new", "Overwrite only if newer"};
  // The entry lies in a subfolder of the cabinet, so the comparison folder gains a subfolder of
  // its own.
  file.entryName = "sub\\tool.dll";
  h.Package({file});
  h.p.files.AddFolder(kDir);
  h.p.files.AddFile(kDir + "\\tool.dll", "old");
  ASSERT_TRUE(h.Run());
  // Nothing below QZCOMPARE remains: the subfolder and its file went with it.
  EXPECT_TRUE(h.p.files.PathsBelow(std::string(test::kWork) + "\\QZCOMPARE").empty());
}

// A translated message that cannot take its argument is shown as it stands,
// with the argument on a line of its own, instead of failing the step.
TEST(InstallRun, AMessageThatCannotTakeItsArgumentShowsTheArgumentBelowIt) {
  RunHarness h;
  h.Package({{"<InstallDir>\\sub\\a.txt", "data"}});
  std::string language = test::kLanguage;
  const std::string message = "13=Error creating directory:<#>%s";
  // Message 13 is swapped for one whose %d cannot take the path string, while <#> still stands for
  // a line break.
  language.replace(language.find(message), message.size(), "13=Folder %d<#>not made");
  h.p.files.AddFile(std::string(test::kWork) + "\\English.lng", language);
  // Refusing the sub folder is what triggers message 13.
  h.p.files.failCreateDirectory.insert("c:\\program files\\demo\\sub");
  h.p.files.AddFolder(kDir);
  EXPECT_FALSE(h.Run());
  ASSERT_EQ(h.p.dialogs.shown.size(), 1u);
  // The translated text appears unformatted, %d and all, with the path on its own line after \r\n.
  EXPECT_EQ(h.p.dialogs.shown[0].text, "Folder %d\r\nnot made\r\n" + kDir + "\\sub");
}

// Each payload cabinet leaves the program file in reads of at most 2,048
// bytes, with the window kept alive after each; the scratch cabinet takes
// them in fewer, larger writes and must still end up whole, for cabinets
// shorter than one write, as long as one and longer than several.
TEST(InstallRun, CopiesEachCabinetInBlocksOfAtMost2048Bytes) {
  auto bytes = [](std::size_t size) {
    std::string data(size, '\0');
    // A pattern without a short period, so a block dropped, repeated or written out of order
    // changes the installed bytes.
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7 + i / 251);
    return data;
  };
  // 3 bytes is shorter than one block, 2048 is exactly one, 65496 is just under 64 KB, and 300001
  // spans several.
  for (const std::size_t size : {std::size_t{3}, std::size_t{2048}, std::size_t{65536 - 40}, std::size_t{300001}}) {
    SCOPED_TRACE(size);
    RunHarness h;
    // A second cabinet of another size checks that the copy picks up cleanly where the first one
    // ended.
    h.Package({{"<InstallDir>\\a.bin", bytes(size)}, {"<InstallDir>\\b.bin", bytes(size / 2 + 1)}});
    ASSERT_TRUE(h.Run());
    EXPECT_EQ(h.Installed(kDir + "\\a.bin"), bytes(size));
    EXPECT_EQ(h.Installed(kDir + "\\b.bin"), bytes(size / 2 + 1));
    EXPECT_LE(h.p.files.largestRead["c:\\media\\setup.exe"], 2048u);
    EXPECT_GE(h.p.pump.pumps, static_cast<int>(size / 2048)) << "the window is kept alive after every block";
    // The bound allows two writes per started 64 KB of the cabinet plus 100 bytes. For 300001
    // bytes, 300101 / 65536 = 4, so at most 10 writes.
    EXPECT_LE(h.p.files.writes["c:\\temp\\qztmp123\\file.cab"], 2 * (1 + static_cast<int>((size + 100) / 65536)))
        << "blocks reach the scratch cabinet in larger writes";
    EXPECT_EQ(h.p.files.opens["c:\\temp\\qztmp123\\file.cab"], 1) << "one handle serves every line";
    // Two cabinets, so the write handle is lent to the cabinet reader twice.
    EXPECT_EQ(h.p.cabinets.lentOpens, 2) << "each cabinet is read through the handle that wrote it";
  }
}

TEST(InstallRun, ACancelDuringTheCopyStopsAtTheNextBlock) {
  RunHarness h;
  h.Package({{"<InstallDir>\\big.bin", std::string(20000, 'z')}});
  int pumps = 0;
  // The second pump falls inside the copy of a cabinet about ten blocks long, so the cancel lands
  // partway through it.
  h.p.pump.onPump = [&] {
    if (++pumps == 2) h.state.CancelRequested = true;
  };
  EXPECT_FALSE(h.Run());
  EXPECT_TRUE(h.p.dialogs.shown.empty()) << "a cancel shows no message";
  // No partial file reaches the installation folder.
  EXPECT_FALSE(h.p.files.FileExists(kDir + "\\big.bin"));
  EXPECT_EQ(h.p.files.OpenHandles(), 0);
  // The scratch cabinet holds less than the whole payload, so no further blocks were written after
  // the cancel.
  EXPECT_LT(h.p.files.Data(std::string(test::kWork) + "\\file.cab").size(), 20000u);
}

TEST(InstallRun, AnExtractionFailureIsRetriedIgnoredOrAborted) {
  const std::string target = kDir + "\\sub\\a.txt";
  struct Case {
    const char* name;
    bool blockedByFolder;  // else the cabinet itself is refused, every time
    std::vector<int> answers;
    bool completes;
    bool installed;
    bool errors;
  } cases[] = {
      {"retry after the cause is gone", true, {mb::kIdRetry}, true, true, false},
      {"ignore", false, {mb::kIdRetry, mb::kIdIgnore}, true, false, true},
      {"abort", false, {mb::kIdAbort}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunHarness h;
    PayloadFile first{"<InstallDir>\\sub\\a.txt", "data"};
    if (!c.blockedByFolder) first.entryName = "..\\a.txt";  // a name the reader refuses
    h.Package({first, {"<InstallDir>\\b.txt", "next"}}, "Uninstall=1\r\n");
    // A folder at the file's own path makes extraction fail until it is removed.
    if (c.blockedByFolder) h.p.files.AddFolder(target);  // a folder where the file goes
    std::size_t asked = 0;
    // Each question must carry the target path and offer Abort, Retry and Ignore, with Retry as
    // the default button.
    h.p.dialogs.onShow = [&](const test::ShownMessage& m) {
      EXPECT_EQ(m.text, "Error extracting:\r\n" + target);
      EXPECT_EQ(m.flags, mb::kAbortRetryIgnore | mb::kIconError | mb::kDefaultButton2);
      // at throws if the run asks more often than the row has answers, which fails the test.
      const int answer = c.answers.at(asked++);
      // In the retry row the folder is removed before the answer is returned, so the retried
      // extraction succeeds.
      if (std::string(c.name) == "retry after the cause is gone") h.p.files.RemoveDirectory(target);
      return answer;
    };
    EXPECT_EQ(h.Run(), c.completes);
    EXPECT_EQ(asked, c.answers.size());
    EXPECT_EQ(h.Installed(target), c.installed ? "data" : "<none>");
    // Only Ignore leaves an error counted; a retry that succeeds and an abort do not.
    EXPECT_EQ(h.state.InstallErrors, c.errors);
    EXPECT_EQ(h.p.files.OpenHandles(), 0);
    if (c.completes) {
      EXPECT_EQ(h.Installed(kDir + "\\b.txt"), "next");
      const auto files = h.RecordList(kDir + "\\Uninstall.ini", "Files");
      EXPECT_EQ(std::count(files.begin(), files.end(), target), c.installed ? 1 : 0);
      const auto folders = h.RecordList(kDir + "\\Uninstall.ini", "Folders");
      if (!c.blockedByFolder) {
        EXPECT_NE(std::find(folders.begin(), folders.end(), kDir + "\\sub"), folders.end())
            << "the folders made for an ignored file stay recorded";
      }
    }
  }
}

// The earlier record is sealed, as setup seals what it writes (one
// without its seal starts afresh: InstallSealTest).
TEST(InstallRun, ASecondRunMergesIntoTheEarlierRecord) {
  RunHarness h;
  // The earlier record lists a file outside the installation folder and a [Fonts] section the
  // package never writes. Both must survive the merge.
  const std::string earlier = "[General]\r\nMainExecutable=C:\\old\\app.exe\r\nAppVersion=0.9\r\n"
                              "[Files]\r\n0=" + kDir + "\\Uninstall.ini\r\n1=C:\\elsewhere\\x.txt\r\n"
                              "[Folders]\r\n0=" + kDir + "\r\n[Fonts]\r\n0=C:\\f.ttf\r\n";
  h.p.files.AddFile(kDir + "\\Uninstall.ini", earlier);
  ASSERT_TRUE(WriteRecordSeal(h.p.files, h.p.system, h.p.digest, h.p.registry, kDir + "\\Uninstall.ini", earlier));
  h.Package({{"<InstallDir>\\readme.txt", "one"}, {"<InstallDir>\\new\\b.txt", "two"}}, "Uninstall=1\r\n");
  // The cursor at the start of this package is saved so the second run reads the same cabinets
  // again.
  const std::int32_t firstPayload = h.state.PayloadCursor;
  ASSERT_TRUE(h.Run());
  h.state.PayloadCursor = firstPayload;  // the same package once more into the same folder
  ASSERT_TRUE(h.Run());
  const std::string record = kDir + "\\Uninstall.ini";
  // After two runs each path appears once: the earlier entries first, then this package's files in
  // order.
  EXPECT_EQ(h.RecordList(record, "Files"),
            (std::vector<std::string>{record, "C:\\elsewhere\\x.txt", kDir + "\\readme.txt", kDir + "\\new\\b.txt"}));
  EXPECT_EQ(h.RecordList(record, "Folders"), (std::vector<std::string>{kDir, kDir + "\\new"}));
  EXPECT_EQ(h.RecordList(record, "Fonts"), std::vector<std::string>{"C:\\f.ttf"});
  IniFile installed(h.p.profile, record);
  EXPECT_EQ(installed.ReadString("General", "MainExecutable", ""), "C:\\old\\app.exe") << "a key not written stays";
  EXPECT_EQ(installed.ReadString("General", "AppVersion", ""), "1.0") << "a key written is replaced";
}

// An earlier record that cannot be read or replaced keeps its entries and
// is reported: the uninstaller will not know of this run's files, and the
// run ends with errors instead of passing that over in silence.
TEST(InstallRun, AnEarlierRecordThatCannotBeReplacedIsReported) {
  const std::string earlier = "[Files]\r\n0=" + kDir + "\\Uninstall.ini\r\n1=C:\\keep.txt\r\n";
  struct Case {
    const char* what;
    std::uint32_t attributes;
    bool unreadable;
  } cases[] = {
      {"read-only", file_attr::kReadOnly, false},
      {"not readable", file_attr::kArchive, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunHarness h;
    // The read-only attribute keeps the record from being replaced. The archive row instead fails
    // every read of it.
    h.p.files.AddFile(kDir + "\\Uninstall.ini", earlier, c.attributes);
    if (c.unreadable) h.p.files.failRead.insert("c:\\program files\\demo\\uninstall.ini");
    h.Package({{"<InstallDir>\\a.txt", "a"}}, "Uninstall=1\r\n");
    // The run itself still completes; only the record step fails and is reported.
    ASSERT_TRUE(h.Run());
    EXPECT_TRUE(h.state.InstallErrors);
    ASSERT_EQ(h.p.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.p.dialogs.shown[0].text,
              "Error creating file:\r\n" + kDir + "\\Uninstall.ini\r\n\r\nAccess is denied.");
    EXPECT_EQ(h.p.dialogs.shown[0].caption, "Setup");
    EXPECT_EQ(h.p.dialogs.shown[0].flags, mb::kOk | mb::kIconError);
    EXPECT_EQ(h.p.files.Data(kDir + "\\Uninstall.ini"), earlier) << "the earlier entries are kept";
    EXPECT_EQ(h.Installed(kDir + "\\a.txt"), "a");
  }
}

TEST(InstallRun, WritesTheAddRemoveEntryInItsOrder) {
  RunHarness h;
  // <WebSite> inside SupportLink is expanded before it is stored as HelpLink.
  h.Package({}, "Uninstall=1\r\nShowAddRemove=1\r\nCompanyName=Example Ltd\r\nWebSite=http://example.com\r\n"
                "SupportLink=<WebSite>/help\r\nFilesSize=1048575\r\nMainExecutable=<InstallDir>\\demo.exe\r\n");
  h.p.files.AddFolder(kDir);
  ASSERT_TRUE(h.Run());
  const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo";
  const RegistryRoot hklm = RegistryRoot::LocalMachine;
  auto text = [&](const char* name) { return h.p.registry.ReadString(hklm, key, name).value_or("<none>"); };
  EXPECT_EQ(text("DisplayName"), "Demo 1.0");
  EXPECT_EQ(text("DisplayVersion"), "1.0");
  EXPECT_EQ(text("DisplayIcon"), kDir + "\\demo.exe");
  EXPECT_EQ(text("InstallLocation"), kDir);
  // 1048575 / 1024 is 1023.999, kept as whole kilobytes: 1023.
  EXPECT_EQ(AsDword(*h.p.registry.Get(hklm, key, "EstimatedSize")), 1023u);
  EXPECT_EQ(text("InstallDate"), "20260305");
  EXPECT_EQ(text("HelpLink"), "http://example.com/help");
  EXPECT_EQ(text("Publisher"), "Example Ltd");
  EXPECT_EQ(text("UninstallString"), kDir + "\\Uninstall.exe");
  EXPECT_EQ(text("URLInfoAbout"), "http://example.com");
  // The entry's key is joined to its root name by *?.
  EXPECT_EQ(h.RecordList(kDir + "\\Uninstall.ini", "RegistryKeys"),
            std::vector<std::string>{"HKEY_LOCAL_MACHINE*?" + key});
  EXPECT_FALSE(h.state.InstallErrors);
}

TEST(InstallRun, EstimatedSizeIsFilesSizeInWholeKilobytes) {
  // 1048576 / 1024 gives exactly 1024, and 1023 bytes is under one kilobyte, giving 0. A missing
  // or negative FilesSize also gives 0.
  struct Case {
    const char* filesSize;  // the [Setup] line, "" for none
    std::uint32_t estimated;
  } cases[] = {
      {"FilesSize=1048575\r\n", 1023}, {"FilesSize=1048576\r\n", 1024}, {"FilesSize=1023\r\n", 0},
      {"FilesSize=0\r\n", 0},           {"", 0},                          {"FilesSize=-4096\r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filesSize);
    RunHarness h;
    h.Package({}, std::string("Uninstall=1\r\nShowAddRemove=1\r\n") + c.filesSize);
    h.p.files.AddFolder(kDir);
    ASSERT_TRUE(h.Run());
    const auto value = h.p.registry.Get(RegistryRoot::LocalMachine,
                                        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo",
                                        "EstimatedSize");
    // The value is written even when FilesSize is absent.
    ASSERT_TRUE(value);
    EXPECT_EQ(AsDword(*value), c.estimated);
  }
}

TEST(InstallRun, ARefusedAddRemoveEntryIsReportedAndStillRecorded) {
  RunHarness h;
  h.Package({}, "Uninstall=1\r\nShowAddRemove=1\r\n");
  // The registry double refuses writes below the Uninstall key of HKEY_LOCAL_MACHINE.
  h.p.registry.DenyWrites(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
  h.p.files.AddFolder(kDir);
  ASSERT_TRUE(h.Run());
  ASSERT_EQ(h.p.dialogs.shown.size(), 1u);
  EXPECT_EQ(h.p.dialogs.shown[0].text,
            "Error creating registry key:\r\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
            "Uninstall\\Demo");
  EXPECT_TRUE(h.state.InstallErrors);
  // The key is still listed in the record even though it was not made.
  EXPECT_EQ(h.RecordList(kDir + "\\Uninstall.ini", "RegistryKeys").size(), 1u);
}

TEST(InstallRun, WithoutUninstallNothingReachesTheInstallationFolder) {
  RunHarness h;
  // ShowAddRemove and Updater are set, yet with Uninstall=0 neither the record nor the entry
  // reaches the installation folder.
  h.Package({{"<InstallDir>\\a.txt", "a"}}, "Uninstall=0\r\nShowAddRemove=1\r\nUpdater=1\r\nUpdateURL=http://u\r\n");
  ASSERT_TRUE(h.Run());
  EXPECT_FALSE(h.p.files.FileExists(kDir + "\\Uninstall.ini"));
  EXPECT_FALSE(h.p.registry.Has(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo"));
  EXPECT_EQ(h.Record("General", "UpdateURL"), "http://u") << "written into the work folder's record only";
  // UninstallURL is one of the keys written only with an uninstaller.
  EXPECT_EQ(h.Record("General", "UninstallURL"), "<none>");
}

// The record's [General] keys from their [Setup] keys, and what makes the
// Add/Remove entry: a row per setting, "<none>" for a key not written.
TEST(InstallRun, TheGeneralSectionFollowsItsSetupKeys) {
  const std::string entryKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo";
  // AllUsersMenu moves ProgramGroupDir to the common program group. VisitUninstallPage=0 empties
  // UninstallURL even when one is given.
  struct Case {
    const char* what;
    const char* setup;
    // Pairs each [General] key with the value Record must return; keys a row does not list are not
    // checked.
    std::vector<std::pair<const char*, std::string>> general;
    bool entry;
  } cases[] = {
      {"defaults with an uninstaller", "Uninstall=1\r\n",
       {{"Admin", "0"}, {"UninstallURL", ""}, {"UninstallForce", "0"}, {"UninstallRestart", "0"},
        {"ProgramGroupDir", "C:\\Users\\ann\\Start Menu\\Programs\\Demo"}},
       false},
      {"every flag on", "Uninstall=1\r\nAdmin=1\r\nUninstallForce=1\r\nUninstallRestart=1\r\nAllUsersMenu=1\r\n",
       {{"Admin", "1"}, {"UninstallForce", "1"}, {"UninstallRestart", "1"},
        {"ProgramGroupDir", "C:\\ProgramData\\Start Menu\\Programs\\Demo"}},
       false},
      {"the uninstall page visited", "Uninstall=1\r\nVisitUninstallPage=1\r\nUninstallURL=<WebSite>/bye\r\n"
       "WebSite=http://example.com\r\n",
       {{"UninstallURL", "http://example.com/bye"}}, false},
      {"the uninstall page not visited", "Uninstall=1\r\nVisitUninstallPage=0\r\nUninstallURL=http://x\r\n",
       {{"UninstallURL", ""}}, false},
      {"no uninstaller: only the keys of every run", "Uninstall=0\r\nAdmin=1\r\nUninstallForce=1\r\n",
       {{"Admin", "1"}, {"UninstallURL", "<none>"}, {"UninstallForce", "<none>"}, {"UninstallRestart", "<none>"}},
       false},
      {"uninstaller and entry", "Uninstall=1\r\nShowAddRemove=1\r\n", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunHarness h;
    h.Package({{"<InstallDir>\\a.txt", "a"}}, c.setup);
    ASSERT_TRUE(h.Run());
    for (const auto& [key, value] : c.general) EXPECT_EQ(h.Record("General", key), value) << key;
    EXPECT_EQ(h.p.registry.Has(RegistryRoot::LocalMachine, entryKey), c.entry);
    // The work folder's record is read here, since a row without an uninstaller writes only there.
    const std::vector<std::string> keys = h.RecordList(std::string(test::kWork) + "\\uninstall.ini", "RegistryKeys");
    EXPECT_EQ(keys.size(), c.entry ? 1u : 0u) << "the entry's key is recorded only when it is made";
  }
}

TEST(InstallRun, NoFilesStillMakesTheRecordAndTheEntry) {
  RunHarness h;
  // With no [Files] lines the record still lists itself. Because VisitUninstallPage is 0,
  // UninstallURL is written empty.
  h.Package({}, "Uninstall=1\r\nShowAddRemove=1\r\nVisitUninstallPage=0\r\nUninstallURL=http://x\r\n");
  h.p.files.AddFolder(kDir);
  ASSERT_TRUE(h.Run());
  EXPECT_EQ(h.p.files.OpenHandles(), 0);
  EXPECT_EQ(h.RecordList(kDir + "\\Uninstall.ini", "Files"), std::vector<std::string>{kDir + "\\Uninstall.ini"});
  EXPECT_EQ(h.Record("General", "UninstallURL"), "");
  EXPECT_TRUE(h.p.registry.Has(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo"));
}

}  // namespace
}  // namespace qz

namespace qz {
namespace {

// A library in the way of an overwrite is asked to unregister itself, and
// given a moment, before the user is asked what to do.
TEST(InstallRun, ALibraryInTheWayIsUnregisteredBeforeTheQuestion) {
  // Extensions match without regard to case: .DLL and .ocx count as libraries, .txt does not.
  for (const char* name : {"tool.DLL", "tool.ocx", "tool.txt"}) {
    SCOPED_TRACE(name);
    RunHarness h;
    // "Keep" is no known mode, so the file is overwritten and the failing extraction leads to the
    // question.
    PayloadFile file{std::string("<InstallDir>\\") + name, "new", "Keep"};
    file.entryName = "..\\unsafe";  // the extraction fails
    h.Package({file});
    const std::string path = kDir + "\\" + name;
    h.p.files.AddFile(path, "old");
    // Ignore lets the run finish after its single question.
    h.p.dialogs.onShow = [&](const test::ShownMessage&) { return mb::kIdIgnore; };
    ASSERT_TRUE(h.Run());
    const bool library = std::string(name) != "tool.txt";
    EXPECT_EQ(h.p.registration.unregistered, library ? std::vector<std::string>{path} : std::vector<std::string>{});
    // The pump double records a pause of 300 for a library and none for any other file.
    EXPECT_EQ(h.p.pump.slept, library ? 300u : 0u);
    EXPECT_EQ(h.p.dialogs.shown.size(), 1u);
  }
}

}  // namespace
}  // namespace qz
