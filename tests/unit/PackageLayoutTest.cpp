/*
 * Checks that UnpackSupportCabinet finds the support cabinet inside a program file, writes it as
 * setup.cab into a WorkFolder and returns the offset just past it. It also checks how WorkFolder
 * names, creates and removes its folder. ProgramFileBytes builds each program file: image bytes, a
 * ten-digit size field, the cabinet, an optional payload and a ten-digit trailer holding the image
 * length. The size field is read first at kFirstGuess and, when that read fails, at the offset the
 * trailer gives. Every test runs over an in-memory file system, so the folders and files left
 * behind can be inspected.
 */
#include <gtest/gtest.h>

#include "doubles/PackageBytes.h"
#include "doubles/TestPlatform.h"
#include "package/WorkFolder.h"
#include "package/PackageLayout.h"

namespace qz {
namespace {

// Offset where the size field is looked for first; an image of exactly this length makes the first
// read succeed.
constexpr std::int32_t kFirstGuess = 253440;

using test::FieldDigits;
// Writes a number as a ten-character field, the form of both the size field and the trailer.
constexpr auto Digits = FieldDigits;
using test::ProgramFileBytes;

class PackageLayoutTest : public ::testing::Test {
 protected:
  test::MemoryFileSystem files;
  // Seed 7 fixes the three digits this folder tries first, so another WorkFolder with the same
  // seed can take that name beforehand.
  WorkFolder work{files, "C:\\Temp", 7};

  void SetUp() override { files.AddFolder("C:\\Temp"); }

  // Puts the program at a fixed media path, unpacks it into the fixture's work folder and returns
  // the cursor just past the cabinet.
  std::int32_t Unpack(const std::string& program) {
    files.AddFile("C:\\Media\\setup.exe", program);
    const FileHandle handle = files.Open("C:\\Media\\setup.exe", OpenMode{file_access::kRead, file_share::kRead,
                                                                          file_disposition::kOpenExisting, 0});
    // The handle is closed before rethrowing as well, so a failing case does not leave the file
    // open in the double.
    try {
      const std::int32_t cursor = UnpackSupportCabinet(files, handle, work);
      files.Close(handle);
      return cursor;
    } catch (...) {
      files.Close(handle);
      throw;
    }
  }
  std::string SupportCabinet() { return files.Data(work.Path() + "\\setup.cab"); }
};

TEST_F(PackageLayoutTest, FindsTheSizeFieldAtTheFirstGuess) {
  const std::string cabinet = "CABINET-BYTES";
  std::string program = ProgramFileBytes(kFirstGuess, cabinet);
  // Overwriting the trailer proves that the first guess alone located the cabinet.
  program.replace(program.size() - 10, 10, "garbage!!!");  // the trailer is not read
  // 253440 + 10 + 13 = 253463: the image, the size field and the cabinet.
  EXPECT_EQ(Unpack(program), kFirstGuess + 10 + static_cast<std::int32_t>(cabinet.size()));
  EXPECT_EQ(SupportCabinet(), cabinet);
}

// Neither image length puts the size field at the first guess, so both rounds can succeed only
// through the trailer.
TEST_F(PackageLayoutTest, FollowsTheTrailerForAnotherImageLength) {
  // A program file shorter than the first guess cannot be read there at
  // all, so the payload makes this one long enough.
  for (std::size_t image : {std::size_t{1000}, std::size_t{300000}}) {
    // A new file system for each round, so one round's setup.cab cannot satisfy the next.
    test::MemoryFileSystem fresh;
    fresh.AddFolder("C:\\Temp");
    WorkFolder folder(fresh, "C:\\Temp", 1);
    const std::string cabinet(5000, 'c');
    fresh.AddFile("C:\\p.exe", ProgramFileBytes(image, cabinet, std::string(260000, 'p')));
    const FileHandle h = fresh.Open("C:\\p.exe", OpenMode{file_access::kRead, 0, file_disposition::kOpenExisting, 0});
    // For the 1000-byte image: 1000 + 10 + 5000 = 6010.
    EXPECT_EQ(UnpackSupportCabinet(fresh, h, folder), static_cast<std::int32_t>(image + 10 + cabinet.size()));
    EXPECT_EQ(fresh.Data(folder.Path() + "\\setup.cab"), cabinet);
  }
}

// Two whole 2048-byte blocks with a payload after them; 'A' and 'Z' mark the ends, so any bytes
// lost or added at either end are caught.
TEST_F(PackageLayoutTest, CutsACabinetOfWholeBlocksBackToItsSize) {
  std::string cabinet(2 * 2048, 'x');
  cabinet[0] = 'A';
  cabinet.back() = 'Z';
  Unpack(ProgramFileBytes(kFirstGuess, cabinet, std::string(3000, 'p')));
  EXPECT_EQ(SupportCabinet(), cabinet);
}

TEST_F(PackageLayoutTest, DamagedPackagesFail) {
  const std::string good = ProgramFileBytes(1000, std::string(3000, 'c'));
  // In the last two cases the file is 1000 + 10 + 300000 + 10 = 301020 bytes and the cabinet
  // starts at 1010, so a size of 300010 would end exactly at the end of the file.
  struct Case {
    const char* what;
    std::string program;
  } cases[] = {
      {"nothing appended", std::string(300000, 'M')},
      {"trailer not digits", good.substr(0, good.size() - 10) + "12345678x0"},
      {"cut inside the support cabinet", good.substr(0, 2500) + Digits(1000)},
      {"ends within ten bytes after the first guess", std::string(kFirstGuess + 5, 'M')},
      {"shorter than the first guess", ProgramFileBytes(100, "c").substr(0, 50)},
      {"trailer points past the end", std::string(300000, 'M') + Digits(400000)},
      {"negative trailer", std::string(300000, 'M') + "-000000001"},
      {"negative size field", std::string(1000, 'M') + "-000000005" + std::string(300000, 'c') + Digits(1000)},
      {"size field not digits", std::string(1000, 'M') + "00000abcde" + std::string(300000, 'c') + Digits(1000)},
      {"size past the end", std::string(1000, 'M') + Digits(2000000000) + std::string(300000, 'c') + Digits(1000)},
      // N = length - S: the cabinet would end exactly one field past the file.
      {"size one field past the end", std::string(1000, 'M') + Digits(300020) + std::string(300000, 'c') + Digits(1000)},
      {"size one byte past the end", std::string(1000, 'M') + Digits(300011) + std::string(300000, 'c') + Digits(1000)},
  };
  for (const Case& c : cases) {
    test::MemoryFileSystem fresh;
    fresh.AddFolder("C:\\Temp");
    WorkFolder folder(fresh, "C:\\Temp", 1);
    fresh.AddFile("C:\\p.exe", c.program);
    const FileHandle h = fresh.Open("C:\\p.exe", OpenMode{file_access::kRead, 0, file_disposition::kOpenExisting, 0});
    EXPECT_THROW(UnpackSupportCabinet(fresh, h, folder), EPackage) << c.what;
    // A failed unpack must leave no partial setup.cab behind.
    EXPECT_FALSE(fresh.FileExists(folder.Path() + "\\setup.cab")) << c.what;
  }
}

TEST_F(PackageLayoutTest, EndingWithinTenBytesOfTheFirstGuessFailsEvenWithAGoodTrailer) {
  // 253445 bytes: the first-guess read is short, and the trailer (which
  // would be valid) is not consulted.
  std::string program = ProgramFileBytes(1000, std::string(kFirstGuess + 5 - 1000 - 20, 'c'), "");
  // 1000 + 10 + (253445 - 1020) + 10 = 253445, so the ten-byte read at 253440 finds only five
  // bytes.
  ASSERT_EQ(program.size(), static_cast<std::size_t>(kFirstGuess + 5));
  EXPECT_THROW(Unpack(program), EPackage);
}

TEST_F(PackageLayoutTest, AnExistingWorkFolderIsNeverUsed) {
  // Same seed as the fixture's folder, so this path is the one the fixture would try first.
  WorkFolder probe(files, "C:\\Temp", 7);
  const std::string taken = probe.Path();
  files.AddFile(taken + "\\precious.txt", "keep");
  Unpack(ProgramFileBytes(kFirstGuess, "cab"));
  EXPECT_NE(work.Path(), taken);
  EXPECT_TRUE(work.Created());
  work.Remove();
  EXPECT_FALSE(files.Has(work.Path()));
  // Removing the work folder leaves the folder it stepped around untouched.
  EXPECT_EQ(files.Data(taken + "\\precious.txt"), "keep");
}

TEST(WorkFolderTest, NamesAreTempQztmpAndThreeDigits) {
  test::MemoryFileSystem files;
  std::set<std::string> names;
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    WorkFolder work(files, "C:\\Temp", seed);
    // The same length as "C:\Temp\QZTMP000"; the 13 characters before the digits are the prefix
    // checked next.
    ASSERT_EQ(work.Path().size(), std::string("C:\\Temp\\QZTMP000").size());
    ASSERT_EQ(work.Path().rfind("C:\\Temp\\QZTMP", 0), 0u);
    for (char c : work.Path().substr(13)) ASSERT_TRUE(c >= '0' && c <= '9') << work.Path();
    names.insert(work.Path());
  }
  // Passes only if the seed changes the digits for most of the 200 seeds.
  EXPECT_GT(names.size(), 100u);  // the digits vary with the seed
}

TEST(WorkFolderTest, ATemporaryFolderAtADriveRootGivesOneBackslash) {
  test::MemoryFileSystem files;
  files.AddFolder("C:\\Temp");
  for (const char* temp : {"C:\\", "C:\\Temp\\", "C:\\Temp"}) {
    WorkFolder work(files, temp, 9);
    // A backslash is added only when the temporary folder does not already end in one.
    const std::string expected = std::string(temp).back() == '\\' ? std::string(temp) : std::string(temp) + "\\";
    EXPECT_EQ(work.Path().substr(0, work.Path().size() - 3), expected + "QZTMP") << temp;
    ASSERT_TRUE(work.Create()) << temp;
    EXPECT_TRUE(files.DirectoryExists(work.Path()));
  }
}

TEST(WorkFolderTest, GivesUpAfterBoundedTriesWhenEveryNameIsTaken) {
  test::MemoryFileSystem files;
  files.AddFolder("C:\\Temp");
  for (int i = 0; i < 1000; ++i) {
    std::string digits = std::to_string(i);
    // Zero-padded so every name from QZTMP000 to QZTMP999 exists.
    files.AddFolder("C:\\Temp\\QZTMP" + std::string(3 - digits.size(), '0') + digits);
  }
  WorkFolder work(files, "C:\\Temp", 3);
  EXPECT_FALSE(work.Create());
  EXPECT_FALSE(work.Created());
  work.Remove();  // touches nothing that it did not create
  // 1001 is C:\Temp plus the 1000 folders, so Remove deleted nothing it did not create.
  EXPECT_EQ(files.PathsBelow("C:\\Temp").size(), 1001u);
}

TEST(WorkFolderTest, RemoveTakesEverythingButWhatIsStillOpen) {
  test::MemoryFileSystem files;
  files.AddFolder("C:\\Temp");
  WorkFolder work(files, "C:\\Temp", 5);
  ASSERT_TRUE(work.Create());
  files.AddFile(work.Path() + "\\a.txt", "a");
  // Read-only and hidden attributes must not stop the removal, nor must nested folders.
  files.AddFile(work.Path() + "\\setup.ini", "r", file_attr::kReadOnly | file_attr::kHidden);
  files.AddFile(work.Path() + "\\sub\\deep\\x.txt", "d", file_attr::kReadOnly);
  work.Remove();
  EXPECT_FALSE(files.Has(work.Path()));
  EXPECT_FALSE(work.Created());

  WorkFolder other(files, "C:\\Temp", 6);
  ASSERT_TRUE(other.Create());
  files.AddFile(other.Path() + "\\open.txt", "o");
  files.AddFile(other.Path() + "\\gone.txt", "g");
  const FileHandle open = files.Open(other.Path() + "\\open.txt",
                                     OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting, 0});
  other.Remove();
  EXPECT_TRUE(files.FileExists(other.Path() + "\\open.txt"));
  EXPECT_FALSE(files.FileExists(other.Path() + "\\gone.txt"));
  // The open file stops the folder from going, so the folder still counts as created and a later
  // Remove finishes the job.
  EXPECT_TRUE(other.Created());
  files.Close(open);
  other.Remove();
  EXPECT_FALSE(files.Has(other.Path()));
  // The double reports paths in lower case.
  EXPECT_EQ(files.PathsBelow("C:\\Temp"), std::set<std::string>{"c:\\temp"});
}

}  // namespace
}  // namespace qz
