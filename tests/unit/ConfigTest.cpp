/*
 * Checks SetupConfig and IniFile over a fake profile service that reads INI text from the fake
 * file system. Config writes setup.ini and builds a SetupConfig on it. Cases then compare accessor
 * results: integer and boolean parsing, numbered lines served from one cached section read, the 84
 * [Setup] keys with their types and defaults, case-insensitive names, value truncation, section
 * listing and the error a failed write raises. The profile's read counters let a case prove that
 * repeated reads are served without touching the file again.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <iterator>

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
  // Integers accept decimal, 0x, 0X or $ hexadecimal, and blanks around the value. Text, a bare
  // 0x, a fraction or nothing give 0. A boolean is true for any nonzero integer, so 2 and -1 are
  // true, while text that does not parse is false.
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
    // Both keys get the same text, so one value checks both readers.
    const SetupConfig config = Config(std::string("[Setup]\r\nFilesCount=") + c.value + "\r\nAdmin=" + c.value + "\r\n");
    EXPECT_EQ(config.FilesCount(), c.asInteger) << '"' << c.value << '"';
    EXPECT_EQ(config.Admin(), c.asBoolean) << '"' << c.value << '"';
  }
}

// A numbered line reads as a key read of its number would give it, from
// one read of the whole section: the first of equal keys, blanks and quotes
// gone, "07" no line 7, a missing line empty, another section apart.
TEST_F(ConfigTest, NumberedLinesReadAsEachKeyFromOneReadOfTheSection) {
  // The second header differs only in case, yet its 4= line is not read as Files 4. Likewise 0x8
  // is not key 8, and the commented 3= line stays empty.
  const SetupConfig config = Config(
      "[Files]\r\n"
      "0=a?1?Overwrite?Yes\r\n"
      " 2 =  \"b\"  \r\n"
      "1=first\r\n"
      "1=second\r\n"
      "07=seven\r\n"
      "0x8=eight\r\n"
      "; 3=comment\r\n"
      "[files]\r\n"
      "4=a second section of the name\r\n"
      "[Shortcuts]\r\n"
      "0=link\r\n");
  struct Case {
    const char* section;
    int key;
    const char* expected;
  } cases[] = {
      {"Files", 0, "a?1?Overwrite?Yes"}, {"Files", 1, "first"}, {"Files", 2, "b"},   {"Files", 3, ""},
      {"Files", 4, ""},                  {"Files", 7, ""},      {"Files", 8, ""},    {"Files", 9, ""},
      {"Shortcuts", 0, "link"},          {"Shortcuts", 1, ""},  {"Missing", 0, ""},
  };
  for (const Case& c : cases) {
    // The integer overload must agree with the string-key read for every case.
    EXPECT_EQ(config.ReadString(c.section, c.key), config.ReadString(c.section, std::to_string(c.key), ""))
        << c.section << " " << c.key << ": as a key read";
    EXPECT_EQ(config.ReadString(c.section, c.key), c.expected) << c.section << " " << c.key;
  }
  // Numbered in order, with gaps: every number reads as its key does.
  std::string ordered = "[Files]\r\n";
  for (int i = 0; i < 600; i += (i % 7 == 3 ? 2 : 1)) ordered += std::to_string(i) + "=line " + std::to_string(i) + "\r\n";
  p.files.AddFile("C:\\Work\\ordered.ini", ordered);
  const SetupConfig inOrder(p.profile, "C:\\Work\\ordered.ini");
  // -1, 600 and 601 lie beyond the written lines, so both ends of the range are checked too.
  for (int i = -1; i <= 601; ++i)
    ASSERT_EQ(inOrder.ReadString("Files", i), inOrder.ReadString("Files", std::to_string(i), "")) << i;
  EXPECT_EQ(inOrder.ReadString("Files", 598), "line 598");
  EXPECT_EQ(inOrder.ReadString("Files", 599), "") << "a gap";

  // Counters are taken after the reads above. Three more rounds over the same sections must not
  // raise them.
  const int sectionReads = p.profile.sectionReads, reads = p.profile.reads;
  for (int round = 0; round < 3; ++round)
    for (const Case& c : cases) config.ReadString(c.section, c.key);
  EXPECT_EQ(p.profile.sectionReads, sectionReads) << "each section is read once";
  EXPECT_EQ(p.profile.reads, reads) << "and no line key by key";
}

// Each [Setup] key's accessor, its value as text ("1"/"0" for a boolean).
using Read = std::function<std::string(const SetupConfig&)>;
// Adapters turn each typed accessor into text so one table can compare every key: strings as they
// are, booleans as "1" or "0", integers in decimal.
Read Text(std::string (SetupConfig::*read)() const) {
  return [read](const SetupConfig& c) { return (c.*read)(); };
}
Read Flag(bool (SetupConfig::*read)() const) {
  return [read](const SetupConfig& c) { return std::string((c.*read)() ? "1" : "0"); };
}
Read Number(std::int32_t (SetupConfig::*read)() const) {
  return [read](const SetupConfig& c) { return std::to_string((c.*read)()); };
}

TEST_F(ConfigTest, EverySetupKeyHasItsTypeAndDefault) {
  struct Key {
    const char* name;
    char type;  // b boolean, i integer, s string
    const char* fallback;
    Read read;
  };
  const Key keys[] = {
      {"AppName", 's', "", Text(&SetupConfig::AppName)},
      {"AppVersion", 's', "", Text(&SetupConfig::AppVersion)},
      {"CompanyName", 's', "", Text(&SetupConfig::CompanyName)},
      {"WebSite", 's', "", Text(&SetupConfig::WebSite)},
      {"SupportLink", 's', "", Text(&SetupConfig::SupportLink)},
      {"BuildDate", 's', "", Text(&SetupConfig::BuildDate)},
      {"InstallationPath", 's', "", Text(&SetupConfig::InstallationPath)},
      {"MainExecutable", 's', "", Text(&SetupConfig::MainExecutable)},
      {"ProgramGroup", 's', "", Text(&SetupConfig::ProgramGroup)},
      {"AllUsersMenu", 'b', "0", Flag(&SetupConfig::AllUsersMenu)},
      {"FilesCount", 'i', "0", Number(&SetupConfig::FilesCount)},
      {"FilesSize", 'i', "0", Number(&SetupConfig::FilesSize)},
      {"Win9x", 'b', "1", Flag(&SetupConfig::Win9x)},
      {"WinNT", 'b', "1", Flag(&SetupConfig::WinNT)},
      {"Win2000", 'b', "1", Flag(&SetupConfig::Win2000)},
      {"WinXP", 'b', "1", Flag(&SetupConfig::WinXP)},
      {"WinSrv2003", 'b', "1", Flag(&SetupConfig::WinSrv2003)},
      {"WinVista", 'b', "1", Flag(&SetupConfig::WinVista)},
      {"Win7", 'b', "1", Flag(&SetupConfig::Win7)},
      {"x64", 'b', "0", Flag(&SetupConfig::x64)},
      {"Admin", 'b', "0", Flag(&SetupConfig::Admin)},
      {"Internet", 'b', "0", Flag(&SetupConfig::Internet)},
      {"CloseApp", 'b', "0", Flag(&SetupConfig::CloseApp)},
      {"CloseAppFile", 's', "", Text(&SetupConfig::CloseAppFile)},
      {"CloseAppText", 's', "", Text(&SetupConfig::CloseAppText)},
      {"dotNET", 'b', "0", Flag(&SetupConfig::dotNET)},
      {"dotNETVersion", 'i', "0", Number(&SetupConfig::dotNETVersion)},
      {"LinkDN", 's', "", Text(&SetupConfig::LinkDN)},
      {"IE", 'b', "0", Flag(&SetupConfig::IE)},
      {"IEVersion", 's', "3.0", Text(&SetupConfig::IEVersion)},
      {"LinkIE", 's', "", Text(&SetupConfig::LinkIE)},
      {"AR", 'b', "0", Flag(&SetupConfig::AR)},
      {"ARVersion", 's', "5.0", Text(&SetupConfig::ARVersion)},
      {"LinkAR", 's', "", Text(&SetupConfig::LinkAR)},
      {"Java", 'b', "0", Flag(&SetupConfig::Java)},
      {"JavaVersion", 's', "1.2", Text(&SetupConfig::JavaVersion)},
      {"LinkJR", 's', "", Text(&SetupConfig::LinkJR)},
      {"SQL", 'b', "0", Flag(&SetupConfig::SQL)},
      {"SQLVersion", 'i', "0", Number(&SetupConfig::SQLVersion)},
      {"LinkSQL", 's', "", Text(&SetupConfig::LinkSQL)},
      {"SQLE", 'b', "0", Flag(&SetupConfig::SQLE)},
      {"SQLEVersion", 'i', "0", Number(&SetupConfig::SQLEVersion)},
      {"LinkSQLE", 's', "", Text(&SetupConfig::LinkSQLE)},
      {"UpgradeMode", 'i', "0", Number(&SetupConfig::UpgradeMode)},
      {"DisableUpdate", 'b', "1", Flag(&SetupConfig::DisableUpdate)},
      {"PromptUninstall", 'b', "1", Flag(&SetupConfig::PromptUninstall)},
      {"Uninstall", 'b', "0", Flag(&SetupConfig::Uninstall)},
      {"ShowAddRemove", 'b', "0", Flag(&SetupConfig::ShowAddRemove)},
      {"UninstallForce", 'b', "0", Flag(&SetupConfig::UninstallForce)},
      {"UninstallRestart", 'b', "0", Flag(&SetupConfig::UninstallRestart)},
      {"VisitUninstallPage", 'b', "0", Flag(&SetupConfig::VisitUninstallPage)},
      {"UninstallURL", 's', "", Text(&SetupConfig::UninstallURL)},
      {"Updater", 'b', "0", Flag(&SetupConfig::Updater)},
      {"UpdateURL", 's', "", Text(&SetupConfig::UpdateURL)},
      {"SilentInstall", 'b', "0", Flag(&SetupConfig::SilentInstall)},
      {"DialogWelcome", 'b', "0", Flag(&SetupConfig::DialogWelcome)},
      {"DialogLicense", 'b', "0", Flag(&SetupConfig::DialogLicense)},
      {"DialogReadme", 'b', "0", Flag(&SetupConfig::DialogReadme)},
      {"DialogUserInfo", 'b', "0", Flag(&SetupConfig::DialogUserInfo)},
      {"DialogDestinationFolder", 'b', "0", Flag(&SetupConfig::DialogDestinationFolder)},
      {"DialogProgramGroup", 'b', "0", Flag(&SetupConfig::DialogProgramGroup)},
      {"DialogReady", 'b', "0", Flag(&SetupConfig::DialogReady)},
      {"DialogFinish", 'b', "0", Flag(&SetupConfig::DialogFinish)},
      {"DefaultLanguage", 's', "English", Text(&SetupConfig::DefaultLanguage)},
      {"AutoDetectLanguage", 'b', "0", Flag(&SetupConfig::AutoDetectLanguage)},
      {"AcceptAgreement", 'b', "0", Flag(&SetupConfig::AcceptAgreement)},
      {"InfoUserName", 'b', "0", Flag(&SetupConfig::InfoUserName)},
      {"InfoCompany", 'b', "0", Flag(&SetupConfig::InfoCompany)},
      {"InfoCustom", 'b', "0", Flag(&SetupConfig::InfoCustom)},
      {"InfoUserNameReq", 'b', "0", Flag(&SetupConfig::InfoUserNameReq)},
      {"InfoCompanyReq", 'b', "0", Flag(&SetupConfig::InfoCompanyReq)},
      {"InfoCustomReq", 'b', "0", Flag(&SetupConfig::InfoCustomReq)},
      {"InfoCustomName", 's', "", Text(&SetupConfig::InfoCustomName)},
      {"RestartComputer", 'b', "0", Flag(&SetupConfig::RestartComputer)},
      {"LaunchFile", 'b', "0", Flag(&SetupConfig::LaunchFile)},
      {"LaunchFileName", 's', "", Text(&SetupConfig::LaunchFileName)},
      {"LaunchFileChecked", 'b', "0", Flag(&SetupConfig::LaunchFileChecked)},
      {"ViewReadme", 'b', "0", Flag(&SetupConfig::ViewReadme)},
      {"ViewReadmeFile", 's', "", Text(&SetupConfig::ViewReadmeFile)},
      {"ViewReadmeChecked", 'b', "0", Flag(&SetupConfig::ViewReadmeChecked)},
      {"CustomAction", 'b', "0", Flag(&SetupConfig::CustomAction)},
      {"CustomActionName", 's', "", Text(&SetupConfig::CustomActionName)},
      {"CustomActionCommand", 's', "", Text(&SetupConfig::CustomActionCommand)},
      {"CustomActionChecked", 'b', "0", Flag(&SetupConfig::CustomActionChecked)},
  };
  // Guards that the table holds all 84 keys, one per accessor.
  ASSERT_EQ(std::size(keys), 84u);
  // Missing: each key's default.
  const SetupConfig empty = Config("[Setup]\r\n");
  for (const Key& key : keys) EXPECT_EQ(key.read(empty), key.fallback) << key.name;
  // Written under its name (in lower case): read by its own type. An
  // integer written in hexadecimal, a boolean as 2 or 0 against its default.
  std::string ini = "[SETUP]\r\n";
  for (const Key& key : keys) {
    std::string name = key.name;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string value = key.type == 's' ? std::string("value of ") + key.name
                              : key.type == 'i' ? "0x10"
                              : std::string(key.fallback) == "1" ? "0" : "2";
    ini += name + "=" + value + "\r\n";
  }
  const SetupConfig written = Config(ini);
  for (const Key& key : keys) {
    // 0x10 reads back as 16, and 2 reads as true, shown as "1".
    const std::string expected = key.type == 's' ? std::string("value of ") + key.name
                                 : key.type == 'i' ? "16"
                                 : std::string(key.fallback) == "1" ? "0" : "1";
    EXPECT_EQ(key.read(written), expected) << key.name;
  }
}

TEST_F(ConfigTest, MissingKeysGiveTheirDefaults) {
  const SetupConfig config = Config("[Setup]\r\n");
  EXPECT_TRUE(config.DisableUpdate());
  EXPECT_TRUE(config.PromptUninstall());
  EXPECT_TRUE(config.WinXP());
  // WindowsFamilyAllowed follows the family's own key, which defaults to true.
  EXPECT_TRUE(config.WindowsFamilyAllowed("Win7"));
  EXPECT_FALSE(config.Uninstall());
  EXPECT_EQ(config.DefaultLanguage(), "English");
  EXPECT_EQ(config.IEVersion(), "3.0");
  EXPECT_EQ(config.ARVersion(), "5.0");
  EXPECT_EQ(config.JavaVersion(), "1.2");
  EXPECT_EQ(config.AppName(), "");
  EXPECT_EQ(config.FilesCount(), 0);
  // A missing file gives every default and reports no sections.
  const SetupConfig none(p.profile, "C:\\Work\\missing.ini");
  EXPECT_TRUE(none.DisableUpdate());
  EXPECT_FALSE(none.SectionExists("Setup"));
}

TEST_F(ConfigTest, NamesMatchWithoutCaseAndLongValuesAreCut) {
  const std::string longValue(3000, 'x');
  // 3000 x's come back as 2047, and the lowercase [setup] and appname still match.
  const SetupConfig config = Config("[setup]\r\nappname=Demo\r\nAppVersion=" + longValue + "\r\nWinXP=0\r\n");
  EXPECT_EQ(config.AppName(), "Demo");
  EXPECT_EQ(config.AppVersion(), std::string(2047, 'x'));
  EXPECT_FALSE(config.WindowsFamilyAllowed("WinXP"));
}

TEST_F(ConfigTest, SectionsEnumerateInFileOrder) {
  const SetupConfig config =
      Config("[Shortcuts]\r\n1=b\r\n0=a\r\n[Files]\r\n1=y\r\n0=x\r\n[Empty]\r\n[Setup]\r\nFilesCount=2\r\n");
  // Keys are listed in file order, not numeric order. A section without keys counts as missing.
  EXPECT_EQ(config.ReadSection("Shortcuts"), (std::vector<std::string>{"1", "0"}));
  EXPECT_TRUE(config.SectionExists("files"));
  EXPECT_FALSE(config.SectionExists("Empty"));
  EXPECT_FALSE(config.SectionExists("Registry"));
  EXPECT_TRUE(config.ValueExists("Shortcuts", "0", p.system));
  EXPECT_FALSE(config.ValueExists("Shortcuts", "2", p.system));
}

TEST_F(ConfigTest, AFailedWriteNamesTheFile) {
  // C:\Nowhere has no folder, so the write fails and the Error names the full file path.
  IniFile record(p.profile, "C:\\Nowhere\\Uninstall.ini");
  try {
    record.WriteString("General", "AppName", "x");
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Unable to write to C:\\Nowhere\\Uninstall.ini");
  }
  IniFile ok(p.profile, "C:\\Work\\record.ini");
  // Once C:\Work exists the write succeeds, and the read matches section and key written in
  // another case.
  p.files.AddFolder("C:\\Work");
  ok.WriteString("General", "AppName", "Demo");
  EXPECT_EQ(ok.ReadString("general", "APPNAME", ""), "Demo");
}

}  // namespace
}  // namespace qz
