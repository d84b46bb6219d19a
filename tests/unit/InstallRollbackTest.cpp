// The install run's fatal stop puts the machine back as it was before the
// run: over an earlier installation, whatever the point of the stop, the
// file system, the registry and the earlier record are afterwards as they
// were, but for what the case says may stay (a file in use).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "doubles/RunHarness.h"

namespace qz {
namespace {

using test::PayloadFile;
using test::RunHarness;

const std::string kDir = "C:\\Program Files\\Demo";

// The profile service with the whole-section writes of one section refused
// once armed: the run's merge of its folders into the record failing after
// the actions have been carried out (an action's own entries go one by one).
class RefusingProfile : public IProfile {
 public:
  explicit RefusingProfile(IProfile& inner) : inner_(inner) {}
  std::string refused;        // the section whose whole-section writes fail; none when empty
  std::string refusedEntries;  // the section whose single writes fail

  std::optional<std::string> ReadString(const std::string& file, const std::string& section, const std::string& key,
                                        std::size_t bufferSize) override {
    return inner_.ReadString(file, section, key, bufferSize);
  }
  std::vector<std::string> ReadKeys(const std::string& file, const std::string& section,
                                    std::size_t bufferSize) override {
    return inner_.ReadKeys(file, section, bufferSize);
  }
  std::vector<ProfileEntry> ReadEntries(const std::string& file, const std::string& section, std::size_t valueSize,
                                        std::size_t listLimit) override {
    return inner_.ReadEntries(file, section, valueSize, listLimit);
  }
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) override {
    return section != refusedEntries && inner_.WriteString(file, section, key, value);
  }
  bool WriteSection(const std::string& file, const std::string& section,
                    const std::vector<ProfileEntry>& entries) override {
    return section != refused && inner_.WriteSection(file, section, entries);
  }
  bool DeleteKey(const std::string& file, const std::string& section, const std::string& key) override {
    return inner_.DeleteKey(file, section, key);
  }
  void Release(const std::string& file) override { inner_.Release(file); }
  std::uint32_t LastError() override { return 5; }  // access denied, as a refused write gives

 private:
  IProfile& inner_;
};

// Every file (with its bytes and attributes) and folder of drive C: but the
// run's work folder and the package, one a line.
std::string FileState(RunHarness& h, const std::vector<std::string>& leaving = {}) {
  const std::string work = "c:\\temp\\qztmp123";
  std::string state;
  for (const std::string& key : h.p.files.PathsBelow("C:")) {
    if (key.rfind(work, 0) == 0 || key.rfind("c:\\media", 0) == 0) continue;
    bool left = false;
    for (const std::string& path : leaving) left = left || test::MemoryFileSystem::SamePath(key, path);
    if (left) continue;
    state += key;
    if (h.p.files.FileExists(key))
      state += " = " + h.p.files.Data(key) + " (" + std::to_string(h.p.files.File(key).attributes) + ")";
    state += "\n";
  }
  return state;
}

const std::string kSetup = "Uninstall=1\r\nShowAddRemove=1\r\nAppName=Demo\r\n";

// Version 1: two files, a registry value, an INI value, all to be removed.
const std::vector<PayloadFile> kVersion1 = {{"<InstallDir>\\app.exe", "app 1"}, {"<InstallDir>\\keep.txt", "keep 1"}};
const std::string kVersion1Actions =
    "[Registry]\r\n0=HKEY_LOCAL_MACHINE*?Software\\Demo*?Version*?STRING*?1*?Yes*?Yes\r\n"
    "[INI]\r\n0=<InstallDir>\\demo.ini*?S*?Old*?1*?Yes*?Yes\r\n";

// Version 2 replaces both files (one with a mode of no known name, which
// writes over the file too), makes new folders and files, one of them not
// for removal, and carries out actions marked for removal that add what
// was not there: a rollback undoes them as the uninstaller does, which
// deletes what a line made and cannot tell an earlier value.
std::vector<PayloadFile> Version2() {
  return {{"<InstallDir>\\app.exe", "app 2"},
          {"<InstallDir>\\new\\one.txt", "one"},
          {"<InstallDir>\\new\\deeper\\two.txt", "two", "Overwrite", "No"},
          {"<InstallDir>\\keep.txt", "keep 2", "overwrite"},
          {"<InstallDir>\\last.txt", "last"}};
}
const std::string kVersion2Actions =
    "[Shortcuts]\r\n0=C:\\Links\\Demo\\Demo.lnk*?<InstallDir>\\app.exe*?*?*?*?*?0*?Normal\r\n"
    "[Registry]\r\n0=HKEY_LOCAL_MACHINE*?Software\\Demo*?Edition*?STRING*?2*?Yes*?Yes\r\n"
    "1=HKEY_CURRENT_USER*?Software\\Demo 2*?Added*?STRING*?x*?Yes*?Yes\r\n"
    "[INI]\r\n0=<InstallDir>\\demo.ini*?S*?New*?2*?Yes*?Yes\r\n"
    "[Environments]\r\n0=DEMO_HOME*?<InstallDir>*?Overwrite*?Yes\r\n";

// The [Files] line `line` of the packaged setup.ini replaced.
void ReplaceLine(RunHarness& h, int line, const std::string& value) {
  const std::string path = std::string(test::kWork) + "\\setup.ini";
  std::string ini = h.p.files.Data(path);
  const std::string key = "\r\n" + std::to_string(line) + "=";
  const std::size_t begin = ini.find(key) + key.size();
  ini.replace(begin, ini.find("\r\n", begin) - begin, value);
  h.p.files.AddFile(path, ini);
}

// The user confirms Cancel while the file line shows `path`.
void CancelAt(RunHarness& h, const std::string& path) {
  h.p.pump.onPump = [&h, path] {
    if (h.C(kIdLabel14).Text() == path) h.state.CancelRequested = true;
  };
}

// The extraction of `path` fails; the user answers Abort.
void AbortExtraction(std::vector<PayloadFile>& files, RunHarness& h, std::size_t index) {
  files[index].entryName = "..\\" + files[index].entryName;  // a name the reader refuses
  h.p.dialogs.onShow = [](const test::ShownMessage& m) {
    return m.text.rfind("Error extracting:", 0) == 0 ? mb::kIdAbort : mb::kIdOk;
  };
}

TEST(InstallRollback, AFatalStopLeavesTheMachineAsItWasBeforeTheRun) {
  struct Case {
    const char* name;
    // Readies the package of version 2 and the doubles for the stop.
    std::function<void(RunHarness&, std::vector<PayloadFile>&, RefusingProfile&)> before;
    // Set after packaging (edits of setup.ini).
    std::function<void(RunHarness&)> packaged;
    const char* message;                      // the stop's box
    std::vector<std::string> logged;          // lines the rollback must have logged
    std::vector<std::string> mayStay = {};    // what the rollback could not undo
  } cases[] = {
      {"cancel while the first file is copied",
       [](RunHarness& h, std::vector<PayloadFile>&, RefusingProfile&) { CancelAt(h, kDir + "\\app.exe"); }, {}, "",
       {}},
      {"the first file, a replaced one, cannot be extracted: Abort",
       [](RunHarness& h, std::vector<PayloadFile>& f, RefusingProfile&) {
         f[0].entryName = "app.exe";
         AbortExtraction(f, h, 0);
       },
       {}, "Error extracting:\r\nC:\\Program Files\\Demo\\app.exe", {}},
      {"a new folder cannot be made",
       [](RunHarness& h, std::vector<PayloadFile>&, RefusingProfile&) {
         h.p.files.failCreateDirectory.insert("c:\\program files\\demo\\new\\deeper");
       },
       {}, "Error creating directory:\r\nC:\\Program Files\\Demo\\new\\deeper",
       {"Put back the earlier file " + kDir + "\\app.exe", "Removed file " + kDir + "\\new\\one.txt",
        "Removed folder " + kDir + "\\new"}},
      {"a damaged middle line",
       [](RunHarness&, std::vector<PayloadFile>&, RefusingProfile&) {},
       [](RunHarness& h) { ReplaceLine(h, 3, "<InstallDir>\\keep.txt?12?Overwrite"); }, "The setup file is corrupted.",
       {"Removed file " + kDir + "\\new\\deeper\\two.txt", "Removed folder " + kDir + "\\new\\deeper"}},
      {"a replaced middle file cannot be extracted: Abort",
       [](RunHarness& h, std::vector<PayloadFile>& f, RefusingProfile&) {
         f[3].entryName = "keep.txt";
         AbortExtraction(f, h, 3);
       },
       {}, "Error extracting:\r\nC:\\Program Files\\Demo\\keep.txt", {"Removed file " + kDir + "\\new\\deeper\\two.txt"}},
      {"cancel while the last file is copied",
       [](RunHarness& h, std::vector<PayloadFile>&, RefusingProfile&) { CancelAt(h, kDir + "\\last.txt"); }, {}, "",
       {"Put back the earlier file " + kDir + "\\keep.txt"}},
      {"the record refuses the folders after the actions",
       [](RunHarness&, std::vector<PayloadFile>&, RefusingProfile& profile) { profile.refused = "Folders"; }, {},
       "Unable to write to C:\\Temp\\QZTMP123\\uninstall.ini",
       {"Deleted registry value HKEY_LOCAL_MACHINE\\Software\\Demo\\Edition",
        "Deleted registry key HKEY_CURRENT_USER\\Software\\Demo 2", "Removed file C:\\Links\\Demo\\Demo.lnk",
        "Removed folder C:\\Links\\Demo", "Removed file " + kDir + "\\last.txt"}},
      {"a file made is in use when the rollback comes",
       [](RunHarness& h, std::vector<PayloadFile>&, RefusingProfile&) {
         h.p.files.failCreateDirectory.insert("c:\\program files\\demo\\new\\deeper");
         h.p.dialogs.onShow = [&h](const test::ShownMessage&) {
           // Someone opens the new file while the stop's message is shown.
           h.p.files.Open(kDir + "\\new\\one.txt", OpenMode{file_access::kRead, file_share::kRead,
                                                             file_disposition::kOpenExisting, file_attr::kNormal});
           return mb::kIdOk;
         };
       },
       {}, "Error creating directory:\r\nC:\\Program Files\\Demo\\new\\deeper",
       {"Removed at the next start of Windows: file " + kDir + "\\new\\one.txt"},
       {kDir + "\\new", kDir + "\\new\\one.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RefusingProfile* refusing = nullptr;
    RunHarness h([&](IProfile& inner) {
      auto profile = std::make_unique<RefusingProfile>(inner);
      refusing = profile.get();
      return profile;
    });
    h.p.log.started = true;
    h.p.files.AddFolder("C:\\Links");
    // What every Windows has.
    h.p.registry.Set(RegistryRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment",
                     "Path", "C:\\Windows");
    h.p.registry.MakeKey(RegistryRoot::CurrentUser, "Software");
    h.Package(kVersion1, kSetup, kVersion1Actions);
    ASSERT_TRUE(h.Run());
    ASSERT_EQ(h.Installed(kDir + "\\app.exe"), "app 1");

    std::vector<PayloadFile> files = Version2();
    c.before(h, files, *refusing);
    h.Package(files, kSetup, kVersion2Actions);
    if (c.packaged) c.packaged(h);
    // Another package: its setup.ini is read afresh.
    h.config = SetupConfig(h.profile, std::string(test::kWork) + "\\setup.ini");
    const std::string filesBefore = FileState(h), registryBefore = h.p.registry.Dump();
    const std::string recordBefore = h.p.files.Data(kDir + "\\Uninstall.ini");
    h.p.dialogs.shown.clear();
    h.p.log.lines.clear();

    EXPECT_FALSE(h.Run());
    EXPECT_EQ(FileState(h, c.mayStay), filesBefore);
    EXPECT_EQ(h.p.registry.Dump(), registryBefore);
    EXPECT_EQ(h.p.files.Data(kDir + "\\Uninstall.ini"), recordBefore);
    EXPECT_EQ(h.Installed(kDir + "\\app.exe"), "app 1");
    EXPECT_EQ(h.Installed(kDir + "\\keep.txt"), "keep 1");

    // The stop's message, then a box only for what stays.
    std::vector<std::string> boxes;
    for (const auto& shown : h.p.dialogs.shown) boxes.push_back(shown.text);
    std::vector<std::string> expected;
    if (*c.message) expected.push_back(c.message);
    if (!c.mayStay.empty()) {
      ASSERT_EQ(boxes.size(), expected.size() + 1) << ::testing::PrintToString(boxes);
      for (const std::string& path : c.mayStay)
        EXPECT_NE(boxes.back().find(path), std::string::npos) << path << " is listed";
      EXPECT_EQ(h.p.dialogs.shown.back().flags, mb::kOk | mb::kIconWarning);
      boxes.pop_back();
      EXPECT_EQ(h.p.files.deletesAtRestart, (std::vector<std::string>{kDir + "\\new\\one.txt", kDir + "\\new"}))
          << "the folder goes with the file";
    }
    EXPECT_EQ(boxes, expected) << h.p.log.Text();
    EXPECT_NE(std::find(h.p.log.lines.begin(), h.p.log.lines.end(), "Rolling back what this installation changed"),
              h.p.log.lines.end());
    for (const std::string& line : c.logged)
      EXPECT_NE(std::find(h.p.log.lines.begin(), h.p.log.lines.end(), line), h.p.log.lines.end()) << line;
  }
}

// The Add/Remove entry is recorded before it is made: a record that
// refuses it stops the run before the key exists, and the rollback leaves
// no key behind.
TEST(InstallRollback, TheAddRemoveEntryIsRecordedBeforeItIsMade) {
  RefusingProfile* refusing = nullptr;
  RunHarness h([&](IProfile& inner) {
    auto profile = std::make_unique<RefusingProfile>(inner);
    refusing = profile.get();
    return profile;
  });
  h.Package({{"<InstallDir>\\a.txt", "a"}}, "Uninstall=1\r\nShowAddRemove=1\r\n");
  refusing->refusedEntries = "RegistryKeys";
  const std::string registryBefore = h.p.registry.Dump();
  EXPECT_FALSE(h.Run());
  ASSERT_EQ(h.p.dialogs.shown.size(), 1u);
  EXPECT_EQ(h.p.dialogs.shown[0].text, "Unable to write to C:\\Temp\\QZTMP123\\uninstall.ini");
  EXPECT_EQ(h.p.registry.Dump(), registryBefore);
  EXPECT_FALSE(h.p.files.Has("C:\\Program Files"));
}

// A silent run lists nothing in a box: what stays is in the log.
TEST(InstallRollback, ASilentRunShowsNoBoxForWhatStays) {
  RunHarness h;
  h.p.log.started = true;
  h.state.Silent = true;
  h.Package({{"<InstallDir>\\a.txt", "a"}, {"<InstallDir>\\sub\\b.txt", "b"}}, "Uninstall=1\r\n");
  h.p.files.failCreateDirectory.insert("c:\\program files\\demo\\sub");
  h.p.dialogs.onShow = [&h](const test::ShownMessage&) {
    h.p.files.Open(kDir + "\\a.txt",
                   OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting, file_attr::kNormal});
    return mb::kIdOk;
  };
  EXPECT_FALSE(h.Run());
  EXPECT_EQ(h.p.dialogs.shown.size(), 1u) << "the stop's message only";
  ASSERT_FALSE(h.p.files.deletesAtRestart.empty());
  EXPECT_EQ(h.p.files.deletesAtRestart[0], kDir + "\\a.txt");
  EXPECT_NE(std::find(h.p.log.lines.begin(), h.p.log.lines.end(),
                      "Rolled back, but for what could not be restored (listed above)"),
            h.p.log.lines.end());
}

// A run that completes drops the earlier files it kept aside; nothing of
// theirs stays beside the new ones.
TEST(InstallRollback, ACompletedRunDropsTheEarlierFilesKeptAside) {
  RunHarness h;
  h.p.files.AddFolder(kDir);
  h.p.files.AddFile(kDir + "\\a.txt", "old a");
  h.p.files.AddFile(kDir + "\\b.txt", "old b");
  h.Package({{"<InstallDir>\\a.txt", "new a"}, {"<InstallDir>\\b.txt", "new b", "Ask"}});
  h.p.dialogs.answers = {mb::kIdYes};
  ASSERT_TRUE(h.Run());
  EXPECT_EQ(h.p.files.PathsBelow(kDir),
            (std::set<std::string>{"c:\\program files\\demo", "c:\\program files\\demo\\a.txt",
                                   "c:\\program files\\demo\\b.txt"}));
  EXPECT_EQ(h.Installed(kDir + "\\a.txt"), "new a");
  EXPECT_EQ(h.Installed(kDir + "\\b.txt"), "new b");
}

// The earlier file goes aside under a name that the run makes: a file that
// someone put at a name it might pick is neither replaced nor taken for the
// earlier file, and an earlier file that cannot be renamed (in use) or is
// read-only is not written over: the line fails as an extraction does.
TEST(InstallRollback, TheEarlierFileGoesAsideUnderAFreshName) {
  RunHarness h;
  h.p.files.AddFolder(kDir);
  h.p.files.AddFile(kDir + "\\a.txt", "old a");
  h.Package({{"<InstallDir>\\a.txt", "new a"}, {"<InstallDir>\\sub\\b.txt", "b"}});
  h.p.files.failCreateDirectory.insert("c:\\program files\\demo\\sub");
  // Every name the run could pick this time, planted.
  std::vector<std::string> planted;
  {
    std::uint32_t random = h.p.process.ClockSeed();
    for (int attempt = 0; attempt < 3; ++attempt) {
      random = random * 1664525u + 1013904223u;
      std::string name = kDir + "\\a.txt.~qz";
      for (int digit = 0; digit < 6; ++digit) name += "0123456789abcdef"[(random >> (8 + 4 * digit)) & 15];
      planted.push_back(name);
      h.p.files.AddFile(name, "planted");
    }
  }
  EXPECT_FALSE(h.Run());
  EXPECT_EQ(h.Installed(kDir + "\\a.txt"), "old a");
  for (const std::string& name : planted) EXPECT_EQ(h.Installed(name), "planted") << name;
  EXPECT_EQ(h.p.files.PathsBelow(kDir).size(), 2u + planted.size()) << "no other name stays";

  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only" : "in use");
    RunHarness held;
    held.p.files.AddFolder(kDir);
    held.p.files.AddFile(kDir + "\\a.txt", "old a", readOnly ? file_attr::kReadOnly : file_attr::kArchive);
    held.Package({{"<InstallDir>\\a.txt", "new a"}});
    const FileHandle handle =
        readOnly ? kInvalidFile
                 : held.p.files.Open(kDir + "\\a.txt", OpenMode{file_access::kRead, file_share::kRead | file_share::kWrite,
                                                                file_disposition::kOpenExisting, file_attr::kNormal});
    held.p.dialogs.answers = {mb::kIdIgnore};
    EXPECT_TRUE(held.Run());
    EXPECT_EQ(held.p.dialogs.shown.at(0).text, "Error extracting:\r\n" + kDir + "\\a.txt");
    EXPECT_TRUE(held.state.InstallErrors);
    if (handle != kInvalidFile) held.p.files.Close(handle);
    EXPECT_EQ(held.Installed(kDir + "\\a.txt"), "old a");
    EXPECT_EQ(held.p.files.PathsBelow(kDir).size(), 2u) << "nothing aside";
  }
}

}  // namespace
}  // namespace qz
