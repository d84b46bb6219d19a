/*
 * Checks two path helpers. ShortenDisplayPath keeps a 70-character path whole, but in a longer one
 * it replaces inner folders with ".." and keeps the file name. RemoveFirstNoCase takes out only
 * the first case-insensitive match and leaves the text unchanged for a pattern that is empty,
 * absent or longer than the text.
 */
#include <gtest/gtest.h>

#include "doubles/FakeRegistrySystem.h"
#include "run/PathHelpers.h"

namespace qz {
namespace {

TEST(PathHelpersTest, ShortenDisplayPath) {
  const std::string seventy = "C:\\" + std::string(58, 'a') + "\\file.txt";  // 70 characters
  ASSERT_EQ(seventy.size(), 70u);
  EXPECT_EQ(ShortenDisplayPath(seventy), seventy);
  const std::string folders = "C:\\A\\B\\C\\D\\E\\";
  // 13 + 58 = 71 characters; dropping "D\E\" and adding "..\" brings it to 70.
  const std::string name = std::string(71 - folders.size() - 4, 'n') + ".txt";
  EXPECT_EQ(ShortenDisplayPath(folders + name), "C:\\A\\B\\C\\..\\" + name);
  // Near the root: the drive root keeps its one backslash.
  const std::string longName = std::string(80, 'x') + ".txt";
  EXPECT_EQ(ShortenDisplayPath("C:\\A\\B\\" + longName), "C:\\..\\" + longName);
}

TEST(PathHelpersTest, RemoveFirstNoCase) {
  test::FakeSystemQueries system;
  EXPECT_EQ(RemoveFirstNoCase(system, "C:\\Menu\\G\\c:\\menu\\", "c:\\MENU\\"), "G\\c:\\menu\\");
  // The code page's accented letters fold too.
  EXPECT_EQ(RemoveFirstNoCase(system, "C:\\Users\\\xC4nne\\G", "c:\\users\\\xE4NNE\\"), "G");
  EXPECT_EQ(RemoveFirstNoCase(system, "abc", "x"), "abc");
  EXPECT_EQ(RemoveFirstNoCase(system, "abc", ""), "abc");
  EXPECT_EQ(RemoveFirstNoCase(system, "ab", "abc"), "ab");
}

}  // namespace
}  // namespace qz
