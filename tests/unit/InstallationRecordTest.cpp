// How the uninstaller reads the record: everything before anything changes,
// list sections as the file lists them.
#include "UninstallHarness.h"
#include "undo/Record.h"

namespace qz {
namespace {

// The fixture's Read parses the demo record anew on every call, so a test can write a record with
// Record and read it again, as the damaged cases do in a loop.
class InstallationRecordTest : public test::UninstallTest {
 protected:
  InstallationRecord Read() { return ReadInstallationRecord(p.files, p.profile, test::kDemoRecord); }
};

TEST_F(InstallationRecordTest, ReadsTheHeaderAndTheTexts) {
  // Keys appended to the record's head: the two flags written as 1 read back as true, while admin,
  // which no key here sets, reads false.
  Record(test::RecordHead("MainExecutable=C:\\Program Files\\Demo\\demo.exe\r\nUninstallURL=http://demo.example/bye\r\n"
                          "UninstallForce=1\r\nUninstallRestart=1\r\n"));
  const InstallationRecord r = Read();
  EXPECT_EQ(r.state, InstallationRecord::State::Read);
  EXPECT_EQ(r.appName, "Demo");
  EXPECT_EQ(r.installDir, test::kDemoDir);
  EXPECT_EQ(r.mainExecutable, "C:\\Program Files\\Demo\\demo.exe");
  EXPECT_EQ(r.uninstallUrl, "http://demo.example/bye");
  EXPECT_TRUE(r.force);
  EXPECT_TRUE(r.restart);
  EXPECT_FALSE(r.admin);
  EXPECT_EQ(r.Message(record_message::kCloseApplication), "Demo is running.\r\nClose it.") << "%n is a line break";
  // The title comes from the record's own texts here; without them the next test gets the
  // uninstaller's built-in wording instead.
  EXPECT_EQ(r.Message(record_message::kTitle), "Demo 1.0 Uninstall");
}

TEST_F(InstallationRecordTest, AMissingTextIsTheUninstallersOwn) {
  // Only AppName and InstallDir are given, so every text falls back to the uninstaller's own
  // wording with the app name filled in.
  Record("[General]\r\nAppName=Demo\r\nInstallDir=C:\\Program Files\\Demo\r\n");
  const InstallationRecord r = Read();
  EXPECT_EQ(r.Message(record_message::kTitle), "Demo Uninstall");
  EXPECT_EQ(r.Message(record_message::kConfirm), "Are you sure you want to completely remove Demo and all of its components?");
  EXPECT_EQ(r.Message(record_message::kRestart),
            "To complete the removal of Demo, your computer must be restarted.\r\nWould you like to restart now?");
}

TEST_F(InstallationRecordTest, MissingOrDamaged) {
  // Nothing has been recorded yet, so the state is Missing rather than Damaged. With no app name
  // known, the title is plain "Uninstall".
  EXPECT_EQ(Read().state, InstallationRecord::State::Missing);
  EXPECT_EQ(Read().Message(record_message::kTitle), "Uninstall");
  // Each of these reads as Damaged: an empty file, text that is no INI, an empty InstallDir, and a
  // list section with no [General] section at all.
  for (const char* text : {"", "not an INI file at all\r\n\x01\x02", "[General]\r\nAppName=Demo\r\nInstallDir=\r\n",
                           "[Files]\r\n0=C:\\Program Files\\Demo\\a.txt\r\n"}) {
    Record(text);
    EXPECT_EQ(Read().state, InstallationRecord::State::Damaged) << text;
  }
}

TEST_F(InstallationRecordTest, ListsAreReadInTheOrderOfTheFileWhateverTheirNumbers) {
  // Gaps, numbers out of order and an empty value: every entry is read, in
  // the order it was added (the file's), none twice.
  Record(test::RecordHead() + "[Files]\r\n1=C:\\a.txt\r\n5=C:\\b.txt\r\n3=C:\\c.txt\r\n7=\r\n10=C:\\d.txt\r\n");
  // The empty value under 7 is dropped rather than read as an empty path, and 10 comes after 7 as
  // in the file, not by sorting the keys as text.
  EXPECT_EQ(Read().List(RecordList::Files), (std::vector<std::string>{"C:\\a.txt", "C:\\b.txt", "C:\\c.txt", "C:\\d.txt"}));
}

}  // namespace
}  // namespace qz
