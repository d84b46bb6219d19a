// UnpackSupportCabinet and the work folder against real program files.
#include <windows.h>

#include <cstdio>

#include "TestSupport.h"
#include "package/WorkFolder.h"
#include "package/CabReader.h"
#include "package/PackageLayout.h"

namespace {

using namespace qzt;
using qz::EPackage;
using qz::WorkFolder;

// The offset where the unpacking first looks for the size field; a size field placed here is found
// without reading the trailer.
constexpr std::size_t kFirstGuess = 253440;

// Ten characters, zero-padded, sign included: 4096 gives "0000004096" and -1 gives "-000000001".
std::string Field(long long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%010lld", value);
  return text;
}

// Bytes that never read as a number.
std::string Image(std::size_t length) { return std::string(length, '\xCC'); }

class PackageLayoutTest : public SandboxTest {
 protected:
  // Writes the program file and runs the unpacking on it.
  std::int32_t Unpack(const std::string& program, WorkFolder& work) {
    // Every call writes the same path, so each case replaces the previous program file.
    WriteBytes(Path("qzsetup.exe"), program);
    const qz::FileHandle file =
        files_.Open(Path("qzsetup.exe"), qz::OpenMode{qz::file_access::kRead, qz::file_share::kRead,
                                                      qz::file_disposition::kOpenExisting, qz::file_attr::kNormal});
    EXPECT_NE(file, qz::kInvalidFile);
    // Closes the handle on return and also when UnpackSupportCabinet throws EPackage, as the
    // damaged cases expect.
    struct Closer {
      qz::IFileSystem& files;
      qz::FileHandle file;
      ~Closer() { files.Close(file); }
    } closer{files_, file};
    return qz::UnpackSupportCabinet(files_, file, work);
  }
};

TEST_F(PackageLayoutTest, SupportCabinetIsCopiedToItsExactLength) {
  const std::string small = ReadBytes(FixturePath("subdir-mszip.cab"));
  const std::string exact = ReadBytes(FixturePath("exact4096.cab"));
  ASSERT_EQ(exact.size(), 4096u);
  const std::string payload(5000, 'P');
  struct Case {
    const char* what;
    std::size_t image;  // where the size field stands
    const std::string& cab;
    std::string payload;
    bool trailer;  // a trailer that gives the size field's offset; else ten non-digits
  };
  const Case cases[] = {
      // Found at the first guess: the trailer is not even read.
      {"first guess", kFirstGuess, small, payload, false},
      {"first guess, nothing behind the cabinet", kFirstGuess, small, "", false},
      {"through the trailer", kFirstGuess + 6543, small, payload, true},
      // The copy reads one block more than the cabinet and cuts it back.
      {"multiple of 2048, first guess", kFirstGuess, exact, payload, false},
      {"multiple of 2048, through the trailer", 300000, exact, payload, true},
      {"multiple of 2048, trailer right behind", 300000, exact, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a trailer the last ten bytes are non-digits, so only the first guess can find the
    // size field.
    const std::string program = Image(c.image) + Field(static_cast<long long>(c.cab.size())) + c.cab + c.payload +
                                (c.trailer ? Field(static_cast<long long>(c.image)) : std::string("trailer?!!"));
    WorkFolder work(files_, Root(), 1234);
    std::int32_t cursor = -1;
    ASSERT_NO_THROW(cursor = Unpack(program, work));
    // The payload starts right after the cabinet; at the first guess this is kFirstGuess + 10 +
    // the cabinet's size.
    EXPECT_EQ(cursor, static_cast<std::int32_t>(c.image + 10 + c.cab.size())) << "the first payload cabinet";
    EXPECT_TRUE(work.Created());
    EXPECT_EQ(ListTree(work.Path()), std::vector<std::string>{"setup.cab"});
    const std::string copied = ReadBytes(work.Path() + "\\setup.cab");
    EXPECT_EQ(copied.size(), c.cab.size());
    EXPECT_TRUE(copied == c.cab);
    // Start-up extracts the copy where it lies.
    qz::TSTCabReader reader(files_, cabinets_, shell_, system_);
    // Extracting the copy through the real cabinet reader shows it is a whole cabinet, not cut
    // short.
    EXPECT_NO_THROW(reader.Extract(work.Path() + "\\setup.cab", work.Path(), 0));
    EXPECT_GT(ListTree(work.Path()).size(), 1u);
    // Every case uses the same digits 1234, so the folder is removed before the next case draws
    // its name.
    ASSERT_TRUE(RemoveTree(work.Path()));
  }
}

TEST_F(PackageLayoutTest, DamagedPackagesFailWithoutAWorkFolder) {
  const std::string cab = ReadBytes(FixturePath("subdir-mszip.cab"));
  const long long n = static_cast<long long>(cab.size());
  const std::size_t image = 260000;
  // The size field sits at 260000, not at the first guess, so only a trailer can lead to it.
  const std::string body = Image(image) + Field(n) + cab;  // size field found through a trailer
  // Ends five bytes after the first guess. Its last ten bytes would be a
  // trailer of 0 whose "size field" (the first ten bytes) reads 0: taking
  // the trailer here would wrongly succeed.
  const std::string shortFile = "0000000000" + Image(kFirstGuess - 15) + "00000" + "00000";
  struct Case {
    const char* what;
    std::string program;
  };
  const Case cases[] = {
      {"ends within ten bytes after the first guess", shortFile},
      {"nothing appended", Image(image)},
      {"trailer not digits", body + "12345abcde"},
      {"trailer past the end", body + Field(999999999)},
      {"trailer inside the last ten bytes", body + Field(static_cast<long long>(body.size()) + 5)},
      {"trailer negative", body + "-000000001"},
      {"trailer points at text", body + Field(100)},
      {"size field not digits there", Image(image) + "12x4567890" + cab + Field(image)},
      {"size past the end", Image(image) + Field(n + 11) + cab + Field(image)},
      {"size negative", Image(kFirstGuess) + "-000000100" + cab},
      {"size of nearly 2 GiB", Image(kFirstGuess) + Field(2000000000) + cab},
      {"size of the trailer itself", body + Field(static_cast<long long>(body.size()) - 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkFolder work(files_, Root(), 99);
    EXPECT_THROW(Unpack(c.program, work), EPackage);
    EXPECT_FALSE(work.Created());
    // Nothing was created: no work folder, no setup.cab of any size.
    EXPECT_EQ(ListTree(Root()), std::vector<std::string>{"qzsetup.exe"});
  }
}

TEST_F(PackageLayoutTest, ExistingFolderOfTheWorkFolderNameIsLeftAlone) {
  const std::string program =
      Image(kFirstGuess) + Field(4096) + ReadBytes(FixturePath("exact4096.cab")) + Field(kFirstGuess);
  // The same digits 7 give the same path, so this folder stands exactly where the work folder
  // would first be made.
  const std::string taken = WorkFolder(files_, Root(), 7).Path();
  ASSERT_TRUE(CreateDirectoryA(taken.c_str(), nullptr));
  WriteBytes(taken + "\\setup.cab", "someone else's file");

  WorkFolder work(files_, Root(), 7);
  ASSERT_NO_THROW(Unpack(program, work));
  // The name is taken, so other digits are drawn instead of using the existing folder.
  EXPECT_NE(Lower(work.Path()), Lower(taken)) << "new digits are drawn";
  EXPECT_EQ(ReadBytes(work.Path() + "\\setup.cab").size(), 4096u);
  work.Remove();
  EXPECT_FALSE(FolderExists(work.Path()));
  // Remove deleted only the folder it made; the folder that was already there keeps its file.
  EXPECT_EQ(ReadBytes(taken + "\\setup.cab"), "someone else's file");
  EXPECT_EQ(ListTree(taken), std::vector<std::string>{"setup.cab"});
}

TEST_F(PackageLayoutTest, NoFreeWorkFolderNameFailsAndTouchesNone) {
  // Every name the work folder can take exists already.
  const std::string temp = Folder("temp");
  // Folders QZTMP000 to QZTMP999 are made first, which the test takes to be every name the work
  // folder can take.
  for (int i = 0; i < 1000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "\\QZTMP%03d", i);
    ASSERT_TRUE(CreateDirectoryA((temp + name).c_str(), nullptr)) << name;
  }
  WriteBytes(temp + "\\QZTMP000\\keep.txt", "kept");
  WorkFolder work(files_, temp, 5);
  EXPECT_THROW(
      Unpack(Image(kFirstGuess) + Field(4096) + ReadBytes(FixturePath("exact4096.cab")) + Field(kFirstGuess), work),
      EPackage);
  EXPECT_FALSE(work.Created());
  // Remove after a failed creation must leave the existing folders alone, which the count below
  // checks.
  work.Remove();
  const std::vector<std::string> left = ListTree(temp);
  // 1000 folders plus keep.txt: nothing was made and nothing was removed.
  EXPECT_EQ(left.size(), 1001u);
  EXPECT_EQ(ReadBytes(temp + "\\QZTMP000\\keep.txt"), "kept");
}

TEST_F(PackageLayoutTest, RemoveTakesEverythingButAnOpenFileWithoutAnError) {
  WorkFolder work(files_, Root(), 3);
  ASSERT_TRUE(work.Create());
  const std::string folder = work.Path();
  WriteBytes(folder + "\\setup.ini", "[Setup]\r\n");
  WriteBytes(folder + "\\locked.txt", "read-only");
  // A read-only file, which Remove must still delete.
  ASSERT_TRUE(SetFileAttributesA((folder + "\\locked.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(CreateDirectoryA((folder + "\\sub").c_str(), nullptr));
  WriteBytes(folder + "\\sub\\inner.txt", "below");
  WriteBytes(folder + "\\held.txt", "open");
  // The share mode omits FILE_SHARE_DELETE, so the file cannot be deleted while this handle is
  // open.
  const HANDLE held = CreateFileA((folder + "\\held.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  EXPECT_NO_THROW(work.Remove());
  EXPECT_EQ(ListTree(folder), (std::vector<std::string>{"held.txt"}))
      << "the read-only file and the sub-folder go; the open file stays, and so does the folder";

  // Once nothing holds it, a second removal takes the folder.
  CloseHandle(held);
  // The handle is closed now, so this second Remove takes the last file and the folder.
  work.Remove();
  EXPECT_FALSE(FolderExists(folder));
  EXPECT_TRUE(ListTree(Root()).empty());
}

}  // namespace
