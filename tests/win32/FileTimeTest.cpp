#include <gtest/gtest.h>
#include <windows.h>

#include "TestSupport.h"
#include "install/VersionCompare.h"
#include "platform/win32/Win32SystemQueries.h"

namespace {

class FileTimeTest : public qzt::SandboxTest {};

// The last-write time comes back as the local DOS time that was set, in
// two-second steps; a folder or a missing file has none.
TEST_F(FileTimeTest, LastWriteTimeAsLocalDosTime) {
  qzt::WriteBytes(Path("a.txt"), "a");
  FILETIME local, utc;
  ASSERT_TRUE(DosDateTimeToFileTime(0x5A8C, 0x6003, &local));  // 2025-04-12 12:00:06
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
  HANDLE file = CreateFileA(Path("a.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &utc));
  CloseHandle(file);

  EXPECT_EQ(files_.LastWriteDosTime(Path("a.txt")), 0x5A8C6003u);
  EXPECT_EQ(qz::GetFileDateTime(files_, Path("a.txt")), 0x5A8C6003u);
  EXPECT_EQ(qz::GetFileDateTime(files_, Path("missing.txt")), 0u);
  EXPECT_EQ(qz::GetFileDateTime(files_, Folder("sub")), 0u);
}

TEST(SystemQueries, LocalDateIsToday) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  const qz::CalendarDate date = qz::Win32SystemQueries().LocalDate();
  EXPECT_EQ(date.year, now.wYear);
  EXPECT_EQ(date.month, now.wMonth);
  EXPECT_EQ(date.day, now.wDay);
}

}  // namespace
