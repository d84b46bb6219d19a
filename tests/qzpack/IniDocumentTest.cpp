// The INI reader of qzpack: the profile functions' reading rules, and
// edits that leave every other byte of the file as it was.
#include <gtest/gtest.h>

#include "IniDocument.h"

namespace qzpack {
namespace {

TEST(IniDocument, ReadsValuesAsTheProfileFunctionsDo) {
  const IniDocument ini(
      "\xEF\xBB\xBF"
      "orphan=before any section\r\n"
      "[Setup]\r\n"
      "  AppName  =  Demo App  \r\n"
      "appname=second occurrence\r\n"
      "; Comment=not a key\r\n"
      "Quoted=\"  spaced  \"\r\n"
      "Single='x'\r\n"
      "Half=\"open\r\n"
      "Equals=a=b\r\n"
      "Empty=\r\n"
      "[ files ]\r\n"
      "0=first\r\n"
      "[SETUP]\r\n"
      "Later=in a second Setup section\r\n"
      "AppName=third occurrence\n");
  struct Row {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  };
  const std::vector<Row> rows = {
      {"Setup", "AppName", "Demo App"},       // blanks trimmed, first occurrence wins
      {"setup", "APPNAME", "Demo App"},       // names without regard to case
      {"Setup", "orphan", std::nullopt},      // keys before any section belong to none
      {"Setup", "; Comment", std::nullopt},   // comment lines are no keys
      {"Setup", "Quoted", "  spaced  "},      // a pair of quotes is removed
      {"Setup", "Single", "x"},
      {"Setup", "Half", "\"open"},            // a lone quote stays
      {"Setup", "Equals", "a=b"},             // the first "=" separates
      {"Setup", "Empty", ""},
      {"Files", "0", "first"},                // section name trimmed
      {"Setup", "Later", "in a second Setup section"},
      {"Setup", "Missing", std::nullopt},
      {"Nowhere", "AppName", std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ini.Get(row.section, row.key), row.expected) << "[" << row.section << "] " << row.key;
  }
  EXPECT_EQ(ini.Keys("setup"),
            (std::vector<std::string>{"AppName", "Quoted", "Single", "Half", "Equals", "Empty", "Later"}));
}

TEST(IniDocument, EditsKeepEveryOtherByte) {
  struct Row {
    const char* what;
    std::string text;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"key added after the section's last key, before its blank lines and comments",
       "[Setup]\r\nA=1\r\n\r\n; about files\r\n[Files]\r\n0 =  \"x?src?m?r\"  \r\n",
       "[Setup]\r\nA=1\r\nNew=v\r\n\r\n; about files\r\n[Files]\r\n0 =  \"x?42?m?r\"  \r\n"},
      {"LF file without a final line break", "[files]\n0=x?src?m?r\n[setup]\nA=1",
       "[files]\n0=x?42?m?r\n[setup]\nA=1\nNew=v"},
      {"no Setup section: appended in the file's style", "[Files]\n0=x?src?m?r",
       "[Files]\n0=x?42?m?r\n[Setup]\nNew=v\n"},
      {"empty Setup section", "[Setup]\r\n[Files]\r\n0=x?src?m?r\r\n",
       "[Setup]\r\nNew=v\r\n[Files]\r\n0=x?42?m?r\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    IniDocument ini(row.text);
    const auto line = ini.FindKey("Files", "0");
    ASSERT_TRUE(line);
    ini.SetValue(*line, "x?42?m?r");
    ini.AddKey("Setup", "New", "v");
    EXPECT_EQ(ini.Text(), row.expected);
    // The document still reads right after the edits.
    EXPECT_EQ(ini.Get("Setup", "New"), "v");
    EXPECT_EQ(ini.Get("Files", "0"), "x?42?m?r");
  }
}

}  // namespace
}  // namespace qzpack
