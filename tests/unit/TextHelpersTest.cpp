/*
 * Pins down the small text helpers used by the package code: whole-string integer parsing, decimal
 * writing, field splitting and path handling. Each test runs a table of inputs against exact
 * outputs, so a changed edge case shows up as a named failing case. Such edge cases include a
 * trailing space, an empty last field or a forward slash.
 */
#include <gtest/gtest.h>

#include "doubles/MemoryFileSystem.h"
#include "package/FieldList.h"
#include "platform/NumberText.h"
#include "package/PathText.h"

namespace qz {
namespace {

// ParseInt32 must consume the whole text. Leading spaces and one sign are allowed, but trailing
// spaces or letters are not. Hex needs a "$" or "0x"/"0X" prefix and is read as 32 bits, so
// "$FFFFFFFF" comes back as -1. Decimal 2147483648 is out of range and gives no value.
TEST(ParseInt32, AcceptsWhatTheSizeFieldAndTheConfigurationUse) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"0000023622", 23622},
      {"0000000000", 0},
      {"  42", 42},
      {"+7", 7},
      {"-15", -15},
      {"$1F", 31},
      {"0x1f", 31},
      {"0X10", 16},
      {"$FFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"12 ", std::nullopt},
      {"12a", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"--1", std::nullopt},
      {"MZ\x90\0\x03\0\0\0\x04\0", std::nullopt},
      {"1$", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt32(c.text), c.value) << '"' << c.text << '"';
  // A NUL inside the ten bytes is not the end of the text.
  EXPECT_EQ(ParseInt32(std::string_view("12\0\0\0\0\0\0\0\0", 10)), std::nullopt);
}

TEST(DecimalText, WritesEveryInt32) {
  struct Case {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"}, {7, "7"}, {1033, "1033"}, {-1, "-1"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecimalText(c.value), c.text) << c.value;
}

TEST(SplitFields, SplitsAtTheSeparatorAndLosesOnlyAnEmptyLastField) {
  using V = std::vector<std::string>;
  struct Case {
    const char* value;
    std::string_view separator;
    V fields;
  } cases[] = {
      {"<InstallDir>\\a.txt?171?0?1", kFilesFieldSeparator, V{"<InstallDir>\\a.txt", "171", "0", "1"}},
      {"a??c", kFilesFieldSeparator, V{"a", "", "c"}},
      {"a?b?", kFilesFieldSeparator, V{"a", "b"}},
      {"", kFilesFieldSeparator, V{}},
      {"?", kFilesFieldSeparator, V{""}},
      {"http://x/?q=1*?b", kActionFieldSeparator, V{"http://x/?q=1", "b"}},
      {"a*?*?c*?", kActionFieldSeparator, V{"a", "", "c"}},
      {"one", kActionFieldSeparator, V{"one"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitFields(c.value, c.separator), c.fields) << c.value;
}

// Parts are joined with exactly one backslash, whatever leading or trailing ones they carry. Empty
// parts add nothing, yet "C:\\" followed by an empty part keeps its root backslash.
TEST(PathText, JoinsWithOneBackslash) {
  EXPECT_EQ(JoinPath({"C:\\Dest\\", "sub\\a.txt"}), "C:\\Dest\\sub\\a.txt");
  EXPECT_EQ(JoinPath({"C:\\Dest", "sub\\a.txt"}), "C:\\Dest\\sub\\a.txt");
  EXPECT_EQ(JoinPath({"C:\\Dest\\", "\\a.txt"}), "C:\\Dest\\a.txt");
  EXPECT_EQ(JoinPath({"", "a", "", "b"}), "a\\b");
  EXPECT_EQ(JoinPath({"C:\\", ""}), "C:\\");
}

// Forward slashes count as separators but are kept as written. The folders created from a mixed
// path are then found under their all-backslash spelling.
TEST(PathText, TakesSlashesForBackslashes) {
  EXPECT_EQ(ExtractFileDir("C:\\Dest\\a/b/c.lng"), "C:\\Dest\\a/b");
  EXPECT_EQ(ExtractFileDir("C:/c.lng"), "C:/");
  EXPECT_EQ(ExtractFileName("a/b/c.lng"), "c.lng");
  EXPECT_EQ(ExtractFilePath("a/b/c.lng"), "a/b/");
  EXPECT_EQ(JoinPath({"C:\\Dest/", "/a.txt"}), "C:\\Dest/a.txt");
  EXPECT_EQ(IncludeTrailingBackslash("C:\\Dest/"), "C:\\Dest/");
  test::MemoryFileSystem files;
  EXPECT_TRUE(ForceDirectories(files, "C:\\Dest\\a/b/c/"));
  EXPECT_TRUE(files.DirectoryExists("C:\\Dest\\a\\b\\c"));
}

// A root directory keeps its backslash, and a bare file name has an empty path.
TEST(PathText, TakesPathsApart) {
  EXPECT_EQ(ExtractFilePath("C:\\a\\b.cab"), "C:\\a\\");
  EXPECT_EQ(ExtractFileName("C:\\a\\b.cab"), "b.cab");
  EXPECT_EQ(ExtractFileDir("C:\\a\\b.cab"), "C:\\a");
  EXPECT_EQ(ExtractFileDir("C:\\b.cab"), "C:\\");
  EXPECT_EQ(ExtractFileName("b.cab"), "b.cab");
  EXPECT_EQ(ExtractFilePath("b.cab"), "");
}

}  // namespace
}  // namespace qz
