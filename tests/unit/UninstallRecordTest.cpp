#include <gtest/gtest.h>

#include "doubles/TestPlatform.h"
#include "run/UninstallRecord.h"
#include "platform/Error.h"

namespace qz {
namespace {

TEST(UninstallRecord, AppendsEachEntryOnceUnderTheNextNumber) {
  test::TestPlatform p;
  p.files.AddFolder("C:\\Work");
  p.files.AddFile("C:\\Work\\uninstall.ini", "[Files]\r\n0=C:\\App\\a.txt\r\n1=C:\\App\\b.txt\r\n");
  UninstallRecord record(p.profile, "C:\\Work\\uninstall.ini");

  record.AppendRecordEntry("Files", "C:\\App\\a.txt");  // listed already
  record.AppendRecordEntry("Files", "C:\\APP\\A.TXT");  // another spelling is another entry
  record.AppendRecordEntry("Folders", "C:\\App");       // a new section starts at 0
  record.AppendRecordEntry("Folders", "C:\\App");

  EXPECT_EQ(record.ReadSection("Files"), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(record.ReadString("Files", "2", ""), "C:\\APP\\A.TXT");
  EXPECT_EQ(record.ReadSection("Folders"), std::vector<std::string>{"0"});
  EXPECT_EQ(record.ReadString("Folders", "0", ""), "C:\\App");
}

// An earlier record may have gaps in a list (edited by hand, or written by
// another program): a new entry never takes a number that is listed, and
// comes after the highest one, so that the numbers still tell the order.
TEST(UninstallRecord, NewEntriesFollowTheHighestNumberListed) {
  struct Case {
    const char* what;
    std::string files;  // the [Files] lines of the earlier record
    std::vector<std::string> keys;
    std::string newKey;
  } cases[] = {
      {"no key 0", "1=C:\\keep.txt\r\n", {"1", "2"}, "2"},
      {"a gap in the middle", "0=C:\\a\r\n5=C:\\keep.txt\r\n", {"0", "5", "6"}, "6"},
      {"out of order", "3=C:\\a\r\n0=C:\\keep.txt\r\n", {"3", "0", "4"}, "4"},
      {"keys that are no numbers", "x=C:\\a\r\n0x10=C:\\keep.txt\r\n", {"x", "0x10", "0"}, "0"},
      {"dense", "0=C:\\a\r\n1=C:\\keep.txt\r\n", {"0", "1", "2"}, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestPlatform p;
    p.files.AddFolder("C:\\Work");
    p.files.AddFile("C:\\Work\\uninstall.ini", "[Files]\r\n" + c.files);
    UninstallRecord record(p.profile, "C:\\Work\\uninstall.ini");
    record.AppendRecordEntry("Files", "C:\\keep.txt");
    record.AppendRecordEntry("Files", "C:\\new.txt");
    EXPECT_EQ(record.ReadSection("Files"), c.keys);
    EXPECT_EQ(record.ReadString("Files", c.newKey, ""), "C:\\new.txt");
    EXPECT_NE(p.files.Data("C:\\Work\\uninstall.ini").find("=C:\\keep.txt"), std::string::npos) << "kept";
  }
}

// Lists far longer than the first size of the key-list buffer: every entry
// is seen, so none is repeated and none written over.
TEST(UninstallRecord, ALongListLosesNoEntry) {
  constexpr int kEntries = 20000;
  test::TestPlatform p;
  p.files.AddFolder("C:\\Work");
  std::string files = "[Files]\r\n";
  for (int i = 0; i < kEntries; ++i) files += std::to_string(i) + "=C:\\App\\file" + std::to_string(i) + ".txt\r\n";
  p.files.AddFile("C:\\Work\\uninstall.ini", files);
  UninstallRecord record(p.profile, "C:\\Work\\uninstall.ini");
  record.AppendRecordEntry("Files", "C:\\App\\file19999.txt");  // the last one listed
  record.AppendRecordEntry("Files", "C:\\App\\file0.txt");
  record.AppendRecordEntry("Files", "C:\\App\\new.txt");
  const std::vector<std::string> keys = record.ReadSection("Files");
  ASSERT_EQ(keys.size(), kEntries + 1u);
  EXPECT_EQ(keys.back(), "20000");
  EXPECT_EQ(record.ReadString("Files", "20000", ""), "C:\\App\\new.txt");
  EXPECT_EQ(record.ReadString("Files", "19999", ""), "C:\\App\\file19999.txt");
}

TEST(UninstallRecord, AFailedWriteIsAnError) {
  test::TestPlatform p;  // the folder does not exist, so the file cannot be made
  UninstallRecord record(p.profile, "C:\\Nowhere\\uninstall.ini");
  EXPECT_THROW(record.AppendRecordEntry("Files", "x"), Error);
  EXPECT_THROW(record.AppendRecordEntries("Files", {"x", "y"}), Error);
}

// A list of entries is added with one write of the section whatever its
// length, each entry once; values that a read would change (blanks at an
// end, enclosing quotes) read back as appended, and so do the entries of
// an earlier record written again with them.
TEST(UninstallRecord, AListOfEntriesIsOneWriteAndEveryValueReadsBack) {
  test::TestPlatform p;
  p.files.AddFolder("C:\\Work");
  p.files.AddFile("C:\\Work\\uninstall.ini",
                  "[General]\r\nAppName=Demo\r\n[Files]\r\n4=\"'quoted earlier'\"\r\n7=C:\\earlier.txt\r\n[Other]\r\nK=V\r\n");
  UninstallRecord record(p.profile, "C:\\Work\\uninstall.ini");
  const std::vector<std::string> appended = {" leading blank", "trailing tab\t", "\"quoted\"", "'single'", "a\"b", "\"",
                                             "C:\\App\\plain.txt", "C:\\earlier.txt", "'single'"};
  record.AppendRecordEntries("Files", appended);
  std::vector<std::string> folders;
  for (int i = 0; i < 3000; ++i) folders.push_back("C:\\App\\d" + std::to_string(i));
  record.AppendRecordEntries("Folders", folders);
  EXPECT_EQ(p.profile.sectionWrites, 2) << "one write for each list";
  record.AppendRecordEntries("Folders", {"C:\\App\\d7", "C:\\App\\d2999"});
  EXPECT_EQ(p.profile.sectionWrites, 2) << "and none when nothing is new";

  std::vector<std::string> files;
  for (const ProfileEntry& entry : record.ReadSectionEntries("Files")) files.push_back(entry.key + "=" + entry.value);
  std::vector<std::string> expected = {"4='quoted earlier'", "7=C:\\earlier.txt"};
  for (std::size_t i = 0; i < 7; ++i) expected.push_back(std::to_string(8 + i) + "=" + appended[i]);
  EXPECT_EQ(files, expected);
  EXPECT_EQ(record.ReadSection("Folders").size(), 3000u);
  EXPECT_EQ(record.ReadString("Folders", "2999", ""), "C:\\App\\d2999");
  EXPECT_EQ(record.ReadString("General", "AppName", ""), "Demo") << "other sections stay";
  EXPECT_EQ(record.ReadString("Other", "K", ""), "V");

  // A record opened again finds every entry and adds none twice, one at a
  // time or as a list.
  UninstallRecord again(p.profile, "C:\\Work\\uninstall.ini");
  again.AppendRecordEntries("Files", appended);
  for (const std::string& value : appended) again.AppendRecordEntry("Files", value);
  again.AppendRecordEntry("Files", "'quoted earlier'");
  EXPECT_EQ(again.ReadSection("Files").size(), 9u);
}

}  // namespace
}  // namespace qz
