/*
 * Checks the INI line action, whose line has six fields split by "*?": file, section, key, value,
 * an overwrite flag and an uninstall flag. With the uninstall flag Yes, a written value goes to
 * the INIValues section and a file the line created goes to Files. Each line that reaches the
 * write is followed by a 100 pause.
 */
#include "ActionTestSupport.h"
#include "actions/IniValues.h"

namespace qz {
namespace {

class IniValuesActionTest : public test::ActionTest {
 protected:
  void SetUp() override {
    Open();
    p.files.AddFolder("C:\\App");
    // The second key starts outside A to Z, so the letter-case test also covers code-page case
    // matching.
    p.files.AddFile("C:\\App\\old.ini", "[Main]\r\nColour=red\r\n\xC4rger=ja\r\n");
  }
  std::optional<std::string> Read(const std::string& file, const std::string& section, const std::string& key) {
    // Reads back through the same profile double the action writes to, with a 2048-byte buffer.
    return p.profile.ReadString(file, section, key, 2048);
  }
};

TEST_F(IniValuesActionTest, WritesAndRecordsTheValueAndANewFile) {
  WriteIniLine(*run, "<InstallDir>\\new.ini*?Main*?Path*?<InstallDir>*?Yes*?Yes");
  EXPECT_EQ(Read("C:\\App\\new.ini", "Main", "Path"), "C:\\App");
  EXPECT_EQ(Entries("Files"), std::vector<std::string>{"C:\\App\\new.ini"});
  EXPECT_EQ(Entries("INIValues"), std::vector<std::string>{"C:\\App\\new.ini*?Main*?Path"});
  // The pause after one written line totals 100.
  EXPECT_EQ(p.pump.slept, 100u);

  // An existing file gets only the value entry; an empty value is written.
  WriteIniLine(*run, "C:\\App\\old.ini*?Main*?Size*?*?Yes*?Yes");
  EXPECT_EQ(Read("C:\\App\\old.ini", "Main", "Size"), "");
  EXPECT_EQ(Entries("Files"), std::vector<std::string>{"C:\\App\\new.ini"});
  EXPECT_EQ(Entries("INIValues").back(), "C:\\App\\old.ini*?Main*?Size");

  // Without the uninstall flag nothing is recorded.
  WriteIniLine(*run, "C:\\App\\third.ini*?Main*?K*?v*?Yes*?No");
  EXPECT_EQ(Read("C:\\App\\third.ini", "Main", "K"), "v");
  EXPECT_EQ(Entries("Files").size(), 1u);
  EXPECT_EQ(Entries("INIValues").size(), 2u);
  EXPECT_TRUE(p.dialogs.shown.empty());
}

TEST_F(IniValuesActionTest, AnExistingKeyInAnyLetterCaseIsKeptUnlessTheLineMayOverwrite) {
  // Lower-case "yes" and an empty flag both keep the old value, so only "Yes" as written lets the
  // line overwrite.
  for (const char* flag : {"No", "yes", ""}) {
    WriteIniLine(*run, std::string("C:\\App\\old.ini*?MAIN*?colour*?blue*?") + flag + "*?Yes");
    EXPECT_EQ(Read("C:\\App\\old.ini", "Main", "Colour"), "red") << flag;
  }
  // Letter case as the code page has it, not only A to Z.
  WriteIniLine(*run, "C:\\App\\old.ini*?Main*?\xE4rger*?nein*?No*?Yes");
  EXPECT_EQ(Read("C:\\App\\old.ini", "Main", "\xC4rger"), "ja");
  EXPECT_TRUE(Entries("INIValues").empty());
  // A kept key is neither written nor recorded, and no pause follows.
  EXPECT_EQ(p.pump.slept, 0u);
  WriteIniLine(*run, "C:\\App\\old.ini*?MAIN*?colour*?blue*?Yes*?Yes");
  EXPECT_EQ(Read("C:\\App\\old.ini", "Main", "Colour"), "blue");
}

TEST_F(IniValuesActionTest, LinesOfAnotherFieldCountAreIgnored) {
  // Five fields, an empty sixth field and seven fields are all dropped before any file is touched.
  for (const char* line : {"C:\\App\\x.ini*?Main*?K*?v*?Yes", "C:\\App\\x.ini*?Main*?K*?v*?Yes*?",
                           "C:\\App\\x.ini*?Main*?K*?v*?Yes*?Yes*?Yes"})
    WriteIniLine(*run, line);
  EXPECT_FALSE(p.files.FileExists("C:\\App\\x.ini"));
  EXPECT_EQ(p.pump.slept, 0u);
}

TEST_F(IniValuesActionTest, AFileInAMissingFolderFailsWithMessage19AndStaysRecorded) {
  WriteIniLine(*run, "C:\\Missing\\a.ini*?Main*?Key*?v*?Yes*?Yes");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Error writing INI value:\r\nC:\\Missing\\a.ini\r\nKey\r\n\r\nAccess is denied."});
  ExpectFailureBoxes();
  EXPECT_TRUE(state.InstallErrors);
  // The file is recorded before the write fails, while the value is recorded only after a
  // successful write.
  EXPECT_EQ(Entries("Files"), std::vector<std::string>{"C:\\Missing\\a.ini"});
  EXPECT_TRUE(Entries("INIValues").empty());
  EXPECT_EQ(p.pump.slept, 100u) << "the pause follows a failure too";
}

}  // namespace
}  // namespace qz
