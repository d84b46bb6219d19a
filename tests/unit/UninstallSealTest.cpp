// The record's seal: the install run writes it after the record's last
// write, the uninstaller carries out a record only as far as the seal
// proves it, and what it passes over is told and logged.
#include "UninstallHarness.h"
#include "actions/EnvironmentVariable.h"
#include "doubles/RunHarness.h"
#include "run/RecordSeal.h"

namespace qz {
namespace {

constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;
constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;
const std::string kDir = test::kDemoDir;
const std::string kOutside = "C:\\Users\\Ann\\Documents\\letter.txt";
const std::string kOutsideFolder = "C:\\Users\\Ann\\Documents\\Demo Notes";

// What an unsealed record's closing box begins with.
const std::string kChanged = "The uninstall information C:\\Program Files\\Demo\\Uninstall.ini was changed after the "
                             "installation.\r\n\r\nIt cannot be trusted, so only the files and folders inside the "
                             "installation folder were removed; nothing else was changed.";
const std::string kUnsealed = "The uninstall information C:\\Program Files\\Demo\\Uninstall.ini does not carry the seal "
                              "that setup gives it: it was written by an earlier version of setup, or not by setup."
                              "\r\n\r\nIt cannot be trusted, so only the files and folders inside the installation "
                              "folder were removed; nothing else was changed.";

std::string SealOf(test::TestPlatform& p, const std::string& record) {
  const std::optional<RegistryValue> value =
      p.registry.Get(kMachine, kRecordSealKey, CanonicalPath(p.files, p.system, record));
  return value ? AsString(*value).value_or("<not text>") : "<none>";
}

// A record that reaches out of its folder in every way a record can.
class UninstallSealTest : public test::UninstallTest {
 protected:
  void SetUp() override {
    p.log.started = true;
    for (const char* file : {"\\demo.exe", "\\server.dll", "\\sub\\data.bin"}) p.files.AddFile(kDir + file, "bytes");
    p.files.AddFile(kOutside, "the user's");
    p.files.AddFolder(kOutsideFolder);
    p.registry.Set(kMachine, "SOFTWARE\\Demo Company\\Demo", "Path", kDir);
    p.registry.Set(kUser, "Software\\Shared", "DemoSetting", "1");
    p.registry.SetValue(kMachine, kEnvironmentKey, "Path", StringValue("C:\\WINDOWS;" + kDir));
    text_ = test::RecordHead("UninstallURL=C:\\Tools\\page.exe\r\n") +
            test::ListSection("Files", {test::kDemoRecord, kDir + "\\demo.exe", kDir + "\\server.dll",
                                        kDir + "\\sub\\data.bin", kOutside}) +
            test::ListSection("Folders", {kDir, kDir + "\\sub", kOutsideFolder}) +
            test::ListSection("ExecBeforeUninstall", {"C:\\Tools\\before.exe*?/x*?Hide*?Yes"}) +
            test::ListSection("ExecAfterUninstall", {"C:\\Tools\\after.exe*?*?Hide*?Yes"}) +
            test::ListSection("ActiveX", {kDir + "\\server.dll"}) +
            test::ListSection("RegistryKeys", {"HKEY_LOCAL_MACHINE*?SOFTWARE\\Demo Company\\Demo"}) +
            test::ListSection("RegistryValues", {"HKEY_CURRENT_USER*?Software\\Shared*?DemoSetting"}) +
            test::ListSection("Environment", {"UPath*?" + kDir});
  }

  std::vector<std::string> Commands() const {
    std::vector<std::string> commands;
    for (const auto& started : p.process.started)
      if (started.commandLine.find("\\Tools\\") != std::string::npos) commands.push_back(started.commandLine);
    return commands;
  }
  bool LogHas(const std::string& line) const {
    for (const std::string& written : p.log.lines)
      if (written == line) return true;
    return false;
  }

  std::string text_;
};

TEST_F(UninstallSealTest, ARecordIsCarriedOutOnlyAsFarAsItsSealProvesIt) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    bool trusted;
    std::string told;  // the closing box begins with it
  } cases[] = {
      {"sealed as setup wrote it", [this] { Record(text_); }, true, "Demo was removed."},
      {"one byte changed after sealing",
       [this] {
         Record(text_);
         std::string changed = text_;
         changed[changed.find("AppVersion=1.0") + 13] = '1';
         UnsealedRecord(changed);
       },
       false, kChanged},
      {"a line added after sealing",
       [this] {
         Record(text_);
         UnsealedRecord(text_ + "[INIValues]\r\n0=C:\\WINDOWS\\win.ini*?Windows*?load\r\n");
       },
       false, kChanged},
      {"no seal: from before the seal", [this] { UnsealedRecord(text_); }, false, kUnsealed},
      {"no seal of its own: another record's seal vouches for nothing",
       [this] {
         p.files.AddFile("C:\\Program Files\\Other\\Uninstall.ini", text_);
         Seal("C:\\Program Files\\Other\\Uninstall.ini");
         UnsealedRecord(text_);
       },
       false, kUnsealed},
      {"the system computes no digest",
       [this] {
         Record(text_);
         p.digest.unavailable = true;
       },
       false, kChanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    p.process.started.clear();
    p.dialogs.shown.clear();
    p.log.lines.clear();
    p.registration.unregistered.clear();
    p.digest.unavailable = false;
    c.prepare();
    p.shell.executed.clear();
    p.dialogs.answers = {mb::kIdYes, mb::kIdOk, mb::kIdYes};
    EXPECT_EQ(Uninstall(false), c.trusted ? exit_code::kCompleted : exit_code::kCompletedWithErrors);
    EXPECT_EQ(p.shell.executed.size(), c.trusted ? 1u : 0u) << "the page to visit is the shell's to open";

    // Inside the installation folder: removed either way.
    EXPECT_FALSE(p.files.FileExists(kDir + "\\demo.exe"));
    EXPECT_FALSE(p.files.DirectoryExists(kDir + "\\sub"));
    EXPECT_FALSE(p.files.FileExists(test::kDemoRecord));
    // Outside it, and the system: only with the seal.
    EXPECT_EQ(p.files.FileExists(kOutside), !c.trusted);
    EXPECT_EQ(p.files.DirectoryExists(kOutsideFolder), !c.trusted);
    EXPECT_EQ(Commands().size(), c.trusted ? 2u : 0u);
    EXPECT_EQ(p.registration.unregistered.empty(), !c.trusted) << "no library is loaded";
    EXPECT_EQ(p.registry.Has(kMachine, "SOFTWARE\\Demo Company\\Demo"), !c.trusted);
    EXPECT_EQ(p.registry.Get(kUser, "Software\\Shared", "DemoSetting").has_value(), !c.trusted);
    EXPECT_EQ(AsString(*p.registry.Get(kMachine, kEnvironmentKey, "Path")), c.trusted ? "C:\\WINDOWS" : "C:\\WINDOWS;" + kDir);

    ASSERT_EQ(p.dialogs.shown.size(), c.trusted ? 3u : 2u);
    EXPECT_EQ(p.dialogs.shown[1].text.substr(0, c.told.size()), c.told);
    EXPECT_EQ(p.dialogs.shown[1].flags, mb::kOk | (c.trusted ? mb::kIconInformation : mb::kIconWarning));
    if (!c.trusted) {
      EXPECT_NE(p.dialogs.shown[1].text.find("These items were passed over:\r\n\r\ncommand C:\\Tools\\before.exe /x\r\n"),
                std::string::npos)
          << p.dialogs.shown[1].text;
      EXPECT_TRUE(LogHas("Passed over (untrusted record): command C:\\Tools\\before.exe /x"));
      EXPECT_TRUE(LogHas("Passed over (untrusted record): file " + kOutside));
      EXPECT_TRUE(LogHas("Passed over (untrusted record): registry key HKEY_LOCAL_MACHINE\\SOFTWARE\\Demo Company\\Demo"));
      EXPECT_TRUE(LogHas("Passed over (untrusted record): library " + kDir + "\\server.dll"));
      EXPECT_TRUE(LogHas("Passed over (untrusted record): environment variable Path (U " + kDir + ")"));
    } else {
      EXPECT_TRUE(LogHas("Ran command C:\\Tools\\before.exe /x"));
      EXPECT_TRUE(LogHas("Removed file " + kOutside));
      EXPECT_TRUE(LogHas("Deleted registry key HKEY_LOCAL_MACHINE\\SOFTWARE\\Demo Company\\Demo"));
      EXPECT_TRUE(LogHas("Unregistered library " + kDir + "\\server.dll"));
    }
    EXPECT_TRUE(LogHas("Removed file " + kDir + "\\demo.exe"));
    EXPECT_TRUE(LogHas(c.trusted ? "Record seal: matches" : "Record seal: " + std::string(c.told == kChanged
        ? "does not match (changed after installation)" : "missing (written before the seal, or not by setup)")));
    EXPECT_EQ(SealOf(p, test::kDemoRecord), "<none>") << "the seal goes with its record";

    // Silent: no box, the same exit code.
    SetUp();
    p.digest.unavailable = false;
    p.process.started.clear();
    p.dialogs.shown.clear();
    c.prepare();
    EXPECT_EQ(Uninstall(true), c.trusted ? exit_code::kCompleted : exit_code::kCompletedWithErrors);
    EXPECT_TRUE(p.dialogs.shown.empty());
    EXPECT_EQ(p.files.FileExists(kOutside), !c.trusted);
  }
}

// The record is read under a handle that lets nobody write it; one that
// another process holds open for writing could change under the reading.
TEST_F(UninstallSealTest, ARecordHeldOpenForWritingIsNotTrusted) {
  Record(text_);
  p.files.Open(test::kDemoRecord,
               OpenMode{file_access::kWrite, file_share::kRead | file_share::kWrite, file_disposition::kOpenExisting, 0});
  EXPECT_EQ(Uninstall(), exit_code::kCompletedWithErrors);
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(p.files.FileExists(kOutside));
  EXPECT_FALSE(p.files.FileExists(kDir + "\\demo.exe"));
}

TEST_F(UninstallSealTest, AnUnsealedRecordRemovesNothingWhenItsFolderIsNotTheOneThatHoldsIt) {
  // A genuine, sealed record copied beside an uninstaller in a folder of
  // the user's: its seal is for the installed path, not for this one.
  Record(text_);
  const std::string planted = "C:\\Users\\Ann\\Downloads\\x";
  p.files.AddFile(planted + "\\Uninstall.exe", "MZ");
  p.files.AddFile(planted + "\\Uninstall.ini", text_);
  p.files.AddFile(planted + "\\mine.txt", "x");
  EXPECT_EQ(qz::Uninstall(services, planted + "\\Uninstall.exe", test::kOriginalId, true),
            exit_code::kCompletedWithErrors);
  EXPECT_TRUE(p.files.FileExists(kDir + "\\demo.exe"));
  EXPECT_TRUE(p.files.FileExists(kOutside));
  EXPECT_TRUE(p.files.FileExists(planted + "\\Uninstall.ini"));
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(p.registry.Has(kMachine, "SOFTWARE\\Demo Company\\Demo"));
  EXPECT_TRUE(LogHas("The record's installation folder is not the folder that holds it: nothing is removed"));
  EXPECT_NE(SealOf(p, test::kDemoRecord), "<none>") << "the installed record's seal stays";
}

TEST_F(UninstallSealTest, AnUnsealedRecordReachesNothingThroughALinkInsideTheFolder) {
  // A junction inside the installation folder that leads to Windows.
  p.files.AddFile(kDir + "\\link\\win.ini", "[windows]");
  p.files.reparsePoints.insert("c:\\program files\\demo\\link");
  UnsealedRecord(test::RecordHead() + test::ListSection("Files", {kDir + "\\link\\win.ini", kDir + "\\demo.exe"}) +
                 test::ListSection("Folders", {kDir + "\\link"}));
  EXPECT_EQ(Uninstall(), exit_code::kCompletedWithErrors);
  EXPECT_TRUE(p.files.FileExists(kDir + "\\link\\win.ini"));
  EXPECT_FALSE(p.files.FileExists(kDir + "\\demo.exe"));
  EXPECT_TRUE(LogHas("Passed over (untrusted record): file " + kDir + "\\link\\win.ini"));
}

// The install run seals what it wrote, and the uninstaller over the same
// doubles holds the installed record to it.
class InstallSealTest : public ::testing::Test {
 protected:
  std::string Record() const { return h.p.files.Data(kDir + "\\Uninstall.ini"); }
  std::string Seal() { return SealOf(h.p, kDir + "\\Uninstall.ini"); }
  std::string DigestOf(const std::string& bytes) { return SealText(h.p.digest, bytes).value_or("<none>"); }
  int Uninstall() {
    h.p.files.AddFile(kDir + "\\Uninstall.exe", "MZ");
    UninstallServices services{h.p.files,      h.p.process,  h.p.dialogs,  h.p.pump,
                               h.p.shell,      h.p.profile,  h.p.registry, h.p.system,
                               h.p.processes,  h.p.security, h.p.registration, h.p.log, h.p.digest,
                               h.p.process};
    return qz::Uninstall(services, kDir + "\\Uninstall.exe", test::kOriginalId, true);
  }

  test::RunHarness h;
};

TEST_F(InstallSealTest, TheSealIsOfTheRecordsFinalBytesAndEveryRunRewritesIt) {
  h.Package({{"<InstallDir>\\a.txt", "a"}}, "Uninstall=1\r\nShowAddRemove=1\r\n");
  const std::int32_t payload = h.state.PayloadCursor;
  ASSERT_TRUE(h.Run());
  EXPECT_FALSE(h.state.InstallErrors);
  const std::string first = Record();
  EXPECT_NE(first.find("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo"), std::string::npos)
      << "the Add/Remove entry, the record's last addition, is in the sealed bytes";
  EXPECT_EQ(Seal(), DigestOf(first));

  // A second run into the same folder, another Start-menu folder chosen,
  // rewrites the record and seals it anew.
  h.C(kIdComboBox1).SetText("Demo Two");
  h.state.PayloadCursor = payload;
  ASSERT_TRUE(h.Run());
  EXPECT_NE(Record(), first);
  EXPECT_NE(Record().find("Demo Two"), std::string::npos);
  EXPECT_EQ(Seal(), DigestOf(Record()));
}

TEST_F(InstallSealTest, AnEarlierRecordWithoutItsSealIsNotCarriedIntoTheSealedOne) {
  h.p.files.AddFile(kDir + "\\Uninstall.ini", "[ExecBeforeUninstall]\r\n0=C:\\Tools\\evil.exe*?*?Hide*?Yes\r\n"
                                              "[Files]\r\n0=C:\\WINDOWS\\win.ini\r\n");
  h.Package({{"<InstallDir>\\a.txt", "a"}}, "Uninstall=1\r\n");
  ASSERT_TRUE(h.Run());
  EXPECT_FALSE(h.state.InstallErrors);
  EXPECT_EQ(Record().find("evil"), std::string::npos);
  EXPECT_EQ(Record().find("win.ini"), std::string::npos);
  EXPECT_EQ(Seal(), DigestOf(Record()));
}

TEST_F(InstallSealTest, ASealThatCannotBeWrittenIsReported) {
  h.p.registry.DenyWrites(kMachine, kRecordSealKey);
  h.Package({{"<InstallDir>\\a.txt", "a"}}, "Uninstall=1\r\n");
  ASSERT_TRUE(h.Run());
  EXPECT_TRUE(h.state.InstallErrors);
  ASSERT_EQ(h.p.dialogs.shown.size(), 1u);
  EXPECT_NE(h.p.dialogs.shown[0].text.find("HKEY_LOCAL_MACHINE\\SOFTWARE\\qzsetup\\Records"), std::string::npos);
  EXPECT_EQ(Seal(), "<none>");
}

TEST_F(InstallSealTest, TheUninstallerCarriesOutWhatTheRunSealedAndNoMore) {
  h.p.files.AddFile(kOutside, "the user's");
  h.Package({{"<InstallDir>\\a.txt", "a"}}, "Uninstall=1\r\nShowAddRemove=1\r\n");
  const std::int32_t payload = h.state.PayloadCursor;
  const std::string entry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo";

  // As the run wrote it: carried out in full, and the seal goes with it.
  ASSERT_TRUE(h.Run());
  EXPECT_EQ(Uninstall(), exit_code::kCompleted);
  EXPECT_FALSE(h.p.files.FileExists(kDir + "\\a.txt"));
  EXPECT_FALSE(h.p.registry.Has(kMachine, entry));
  EXPECT_FALSE(h.p.registry.Has(kMachine, kRecordSealKey)) << "no seal left, no key of ours";

  // Installed again, then changed: a command and a file outside.
  h.state.PayloadCursor = payload;
  ASSERT_TRUE(h.Run());
  std::string changed = Record();
  ASSERT_NE(changed.find("[Files]\r\n"), std::string::npos);
  changed.replace(changed.find("[Files]\r\n"), 9, "[Files]\r\n90=" + kOutside + "\r\n");
  h.p.files.AddFile(kDir + "\\Uninstall.ini", changed + "[ExecBeforeUninstall]\r\n0=C:\\Tools\\evil.exe*?*?Hide*?Yes\r\n");
  h.p.process.started.clear();
  EXPECT_EQ(Uninstall(), exit_code::kCompletedWithErrors);
  for (const auto& started : h.p.process.started) EXPECT_EQ(started.commandLine.find("evil"), std::string::npos);
  EXPECT_TRUE(h.p.files.FileExists(kOutside));
  EXPECT_FALSE(h.p.files.FileExists(kDir + "\\a.txt"));
  EXPECT_TRUE(h.p.registry.Has(kMachine, entry)) << "nothing outside the folder is changed";
}

}  // namespace
}  // namespace qz
