// The INI reader of qzpack: the profile functions' reading rules, and
// edits that leave every other byte of the file as it was.
#include <gtest/gtest.h>

#include <map>

#include "IniDocument.h"
#include "contract/ProfileContract.h"

namespace qzpack {
namespace {

// The builder's reader answers the profile contract's reading table as
// Windows does, shape by shape.
class DocumentFiles : public qz::contract::ProfileFiles, public qz::IProfile {
 public:
  // Keeps each file's bytes under its exact path, with no case folding; a second Put for the same
  // path replaces the earlier bytes, and every read below parses the stored text afresh.
  void Put(const std::string& path, const std::string& bytes) override { files_[path] = bytes; }
  std::optional<std::string> Get(const std::string& path) override {
    auto it = files_.find(path);
    return it == files_.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  // A missing file gives nullopt. Otherwise the value is cut to bufferSize - 1 characters, as a
  // fixed buffer that also holds a terminator would cut it; with bufferSize 4, "Demo App" comes
  // back as "Dem".
  std::optional<std::string> ReadString(const std::string& file, const std::string& section, const std::string& key,
                                        std::size_t bufferSize) override {
    const auto text = Get(file);
    if (!text) return std::nullopt;
    const auto value = IniDocument(*text).Get(section, key);
    return value ? std::optional<std::string>(value->substr(0, bufferSize - 1)) : std::nullopt;
  }
  // The size limit is not applied here, and a missing file yields an empty key list rather than an
  // error.
  std::vector<std::string> ReadKeys(const std::string& file, const std::string& section, std::size_t) override {
    const auto text = Get(file);
    return text ? IniDocument(*text).Keys(section) : std::vector<std::string>{};
  }
  // Pairs each key with its value read under valueSize; a key whose lookup finds nothing is given
  // an empty string, so every listed key appears once in the result.
  std::vector<qz::ProfileEntry> ReadEntries(const std::string& file, const std::string& section, std::size_t valueSize,
                                            std::size_t listLimit) override {
    std::vector<qz::ProfileEntry> entries;
    for (const std::string& key : ReadKeys(file, section, listLimit))
      entries.push_back({key, ReadString(file, section, key, valueSize).value_or("")});
    return entries;
  }
  // Writes, deletes and releases do nothing and report failure, and LastError stays 0: the adapter
  // only answers the contract's reading table.
  bool WriteString(const std::string&, const std::string&, const std::string&, const std::string&) override {
    return false;
  }
  bool WriteSection(const std::string&, const std::string&, const std::vector<qz::ProfileEntry>&) override {
    return false;
  }
  bool DeleteKey(const std::string&, const std::string&, const std::string&) override { return false; }
  void Release(const std::string&) override {}
  std::uint32_t LastError() override { return 0; }  // reads only

 private:
  std::map<std::string, std::string> files_;
};

// The one object is passed twice, as the contract's file store and as the profile under test, so
// the files the contract writes with Put are the ones IniDocument then reads.
TEST(IniDocument, ReadsEveryShapeAsWindowsDoes) {
  DocumentFiles files;
  qz::contract::ProfileReadsAsWindows(files, files, "C:\\Profiles", qz::contract::Side::Windows);
}

TEST(IniDocument, ReadsValuesAsTheProfileFunctionsDo) {
  // The text mixes a key before any section, spaces around key and value, a key repeated in other
  // case, a comment line, a quoted value, a value holding '=', a padded section name, a second
  // [Setup] in capitals and a last line ending in LF only.
  const IniDocument ini(
      "orphan=before any section\r\n"
      "[Setup]\r\n"
      "  AppName  =  Demo App  \r\n"
      "appname=second occurrence\r\n"
      "; Comment=not a key\r\n"
      "Quoted=\"  spaced  \"\r\n"
      "Equals=a=b\r\n"
      "[ files ]\r\n"
      "0=first\r\n"
      "[SETUP]\r\n"
      "Later=in a second Setup section\r\n"
      "AppName=third occurrence\n");
  // Section and key match without regard to case, the spaces around key and value are trimmed, and
  // the first of two same-named keys wins.
  EXPECT_EQ(ini.Get("setup", "APPNAME"), "Demo App");
  EXPECT_EQ(ini.Get("Setup", "orphan"), std::nullopt);
  // Only the enclosing quotes go; the spaces inside them are kept.
  EXPECT_EQ(ini.Get("Setup", "Quoted"), "  spaced  ");
  // "[ files ]" answers to "Files", so section names are trimmed as well as matched without case.
  EXPECT_EQ(ini.Get("Files", "0"), "first");
  EXPECT_EQ(ini.Get("Setup", "Later"), std::nullopt) << "only the first [Setup] counts";
  // Both spellings of AppName are listed and the comment line is not; "Equals" keeps the key of
  // "a=b", so a line splits at its first '='.
  EXPECT_EQ(ini.Keys("setup"), (std::vector<std::string>{"AppName", "appname", "Quoted", "Equals"}));
  EXPECT_EQ(ini.FirstSection("SETUP"), 1u);
  EXPECT_EQ(ini.TextWithoutComments().find("; Comment"), std::string::npos);
  // Dropping the comment line takes its line break with it, so the lines before and after become
  // adjacent.
  EXPECT_NE(ini.TextWithoutComments().find("appname=second occurrence\r\nQuoted="), std::string::npos);
}

TEST(IniDocument, EditsKeepEveryOtherByte) {
  struct Row {
    const char* what;
    std::string text;
    std::string expected;
  };
  // Each row runs the same two edits: the [Files] key 0 gets a new value, then Setup gets the key
  // New.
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
    // Replaces only the value: in the first row the spaces, quotes and trailing padding around
    // "x?src?m?r" survive around "x?42?m?r".
    ini.SetValue(*line, "x?42?m?r");
    // The new line follows the file's line-break style, ends an unterminated last line first, and
    // goes after the section's last key; with no [Setup], a new section is appended at the end of
    // the file.
    ini.AddKey("Setup", "New", "v");
    EXPECT_EQ(ini.Text(), row.expected);
    // The document still reads right after the edits.
    EXPECT_EQ(ini.Get("Setup", "New"), "v");
    EXPECT_EQ(ini.Get("Files", "0"), "x?42?m?r");
  }
}

}  // namespace
}  // namespace qzpack
