#include <gtest/gtest.h>

#include "doubles/TestPlatform.h"
#include "package/SetupConfig.h"
#include "platform/Error.h"

namespace qz {
namespace {

class ConfigTest : public ::testing::Test {
 protected:
  test::TestPlatform p;
  SetupConfig Config(const std::string& text) {
    p.files.AddFile("C:\\Work\\setup.ini", text);
    return SetupConfig(p.profile, "C:\\Work\\setup.ini");
  }
};

TEST_F(ConfigTest, IntegersAndBooleansFollowTheReadingRules) {
  struct Case {
    const char* value;
    std::int32_t asInteger;  // default 0
    bool asBoolean;          // default false
  } cases[] = {
      {"16", 16, true},  {"0x10", 16, true}, {"0X10", 16, true}, {"$10", 16, true}, {"ten", 0, false},
      {"2", 2, true},    {"", 0, false},     {"0", 0, false},    {"-1", -1, true},  {"0x", 0, false},
      {" 7 ", 7, true},  {"1.5", 0, false},
  };
  for (const Case& c : cases) {
    const SetupConfig config = Config(std::string("[Setup]\r\nFilesCount=") + c.value + "\r\nAdmin=" + c.value + "\r\n");
    EXPECT_EQ(config.FilesCount(), c.asInteger) << '"' << c.value << '"';
    EXPECT_EQ(config.Admin(), c.asBoolean) << '"' << c.value << '"';
  }
}

TEST_F(ConfigTest, MissingKeysGiveTheirDefaults) {
  const SetupConfig config = Config("[Setup]\r\n");
  EXPECT_TRUE(config.DisableUpdate());
  EXPECT_TRUE(config.PromptUninstall());
  EXPECT_TRUE(config.WinXP());
  EXPECT_TRUE(config.WindowsFamilyAllowed("Win7"));
  EXPECT_FALSE(config.Uninstall());
  EXPECT_EQ(config.DefaultLanguage(), "English");
  EXPECT_EQ(config.IEVersion(), "3.0");
  EXPECT_EQ(config.ARVersion(), "5.0");
  EXPECT_EQ(config.JavaVersion(), "1.2");
  EXPECT_EQ(config.AppName(), "");
  EXPECT_EQ(config.FilesCount(), 0);
  const SetupConfig none(p.profile, "C:\\Work\\missing.ini");
  EXPECT_TRUE(none.DisableUpdate());
  EXPECT_FALSE(none.SectionExists("Setup"));
}

TEST_F(ConfigTest, NamesMatchWithoutCaseAndLongValuesAreCut) {
  const std::string longValue(3000, 'x');
  const SetupConfig config = Config("[setup]\r\nappname=Demo\r\nAppVersion=" + longValue + "\r\nWinXP=0\r\n");
  EXPECT_EQ(config.AppName(), "Demo");
  EXPECT_EQ(config.AppVersion(), std::string(2047, 'x'));
  EXPECT_FALSE(config.WindowsFamilyAllowed("WinXP"));
}

TEST_F(ConfigTest, SectionsEnumerateInFileOrder) {
  const SetupConfig config =
      Config("[Shortcuts]\r\n1=b\r\n0=a\r\n[Files]\r\n1=y\r\n0=x\r\n[Empty]\r\n[Setup]\r\nFilesCount=2\r\n");
  EXPECT_EQ(config.ReadSection("Shortcuts"), (std::vector<std::string>{"1", "0"}));
  EXPECT_TRUE(config.SectionExists("files"));
  EXPECT_FALSE(config.SectionExists("Empty"));
  EXPECT_FALSE(config.SectionExists("Registry"));
  EXPECT_TRUE(config.ValueExists("Shortcuts", "0"));
  EXPECT_FALSE(config.ValueExists("Shortcuts", "2"));
}

TEST_F(ConfigTest, AFailedWriteNamesTheFile) {
  IniFile record(p.profile, "C:\\Nowhere\\Uninstall.ini");
  try {
    record.WriteString("General", "AppName", "x");
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Unable to write to C:\\Nowhere\\Uninstall.ini");
  }
  IniFile ok(p.profile, "C:\\Work\\record.ini");
  p.files.AddFolder("C:\\Work");
  ok.WriteString("General", "AppName", "Demo");
  EXPECT_EQ(ok.ReadString("general", "APPNAME", ""), "Demo");
}

}  // namespace
}  // namespace qz
