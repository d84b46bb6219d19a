#include <gtest/gtest.h>

#include "doubles/TestPlatform.h"
#include "install/UninstallRecord.h"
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

TEST(UninstallRecord, AFailedWriteIsAnError) {
  test::TestPlatform p;  // the folder does not exist, so the file cannot be made
  UninstallRecord record(p.profile, "C:\\Nowhere\\uninstall.ini");
  EXPECT_THROW(record.AppendRecordEntry("Files", "x"), Error);
}

}  // namespace
}  // namespace qz
