// TSTCabReader over the system's cabinet.dll, with cabinets made by gcab
// and cabinets of the corpus.
#include <windows.h>

#include <cstring>
#include <functional>
#include <optional>

#include "TestSupport.h"
#include "package/CabReader.h"

namespace {

using qz::ESTCabinet;
using qz::TSTCabReader;
using namespace qzt;

// The entry table of a cabinet, rewritten in place: attributes and names
// (a name keeps its length). Entries are not covered by any checksum.
std::string RewriteEntries(std::string cab, const std::function<void(int, std::uint16_t&, std::string&)>& change) {
  // Reads a little-endian 16-bit field at a byte offset.
  auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(static_cast<unsigned char>(cab[at]) |
                                                                     static_cast<unsigned char>(cab[at + 1]) << 8); };
  // The header holds the 32-bit offset of the first entry at byte 16 and the entry count at byte
  // 28.
  std::size_t at = u16(16) | static_cast<std::size_t>(u16(18)) << 16;  // coffFiles
  const int count = u16(28);                                           // cFiles
  for (int i = 0; i < count; ++i) {
    // Within an entry, the attributes are at byte 14 and the NUL-ended name starts at byte 16. The
    // next entry begins just past that NUL.
    std::uint16_t attributes = u16(at + 14);
    const std::size_t nameAt = at + 16, nameEnd = cab.find('\0', nameAt);
    std::string name = cab.substr(nameAt, nameEnd - nameAt);
    const std::size_t length = name.size();
    change(i, attributes, name);
    EXPECT_EQ(name.size(), length) << "a rewritten name must keep its length";
    cab[at + 14] = static_cast<char>(attributes & 0xFF);
    cab[at + 15] = static_cast<char>(attributes >> 8);
    // A name of another length would shift everything after it. substr keeps the original length,
    // so a longer name is cut, and the EXPECT above reports the change.
    cab.replace(nameAt, length, name.substr(0, length));
    at = nameEnd + 1;
  }
  return cab;
}

struct SystemTimeText {
  // Formats a SYSTEMTIME to the second, for a readable comparison.
  static std::string Of(const SYSTEMTIME& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return text;
  }
};

class CabReaderTest : public SandboxTest {
 protected:
  // Runs an extraction that must fail and hands back its error.
  std::optional<ESTCabinet> ExtractFailing(TSTCabReader& reader, const std::string& cab, const std::string& dest) {
    try {
      reader.Extract(cab, dest, 0);
    } catch (const ESTCabinet& e) {
      return e;
    } catch (const std::exception& e) {
      ADD_FAILURE() << cab << ": not an ESTCabinet: " << e.what();
      return std::nullopt;
    }
    ADD_FAILURE() << cab << ": extracted without an error";
    return std::nullopt;
  }

  void ExpectSubdirCabinet(const std::string& dest) {
    // ListTree is sorted, and folders in it end with a backslash.
    EXPECT_EQ(ListTree(dest), (std::vector<std::string>{"root.txt", "sub\\", "sub\\a.txt"})) << dest;
    EXPECT_EQ(ReadBytes(dest + "\\root.txt"), ReadBytes(FixturePath("src\\root.txt")));
    EXPECT_EQ(ReadBytes(dest + "\\sub\\a.txt"), ReadBytes(FixturePath("src\\sub\\a.txt")));
  }
};

TEST_F(CabReaderTest, SubFolderEntryLandsInItsFolderWithOrWithoutTrailingBackslash) {
  for (const std::string given : {"plain", "slashed\\"}) {
    SCOPED_TRACE(given);
    // Not created beforehand: the reader makes the folder.
    TSTCabReader reader(files_, cabinets_, shell_, system_);
    reader.Extract(FixturePath("subdir-mszip.cab"), Path(given), 0);
    // "slashed\\" is cut at its backslash, so both spellings are checked under their bare folder
    // names.
    ExpectSubdirCabinet(Path(given.substr(0, given.find('\\'))));
  }
  EXPECT_EQ(ListTree(Root()),
            (std::vector<std::string>{"plain\\", "plain\\root.txt", "plain\\sub\\", "plain\\sub\\a.txt", "slashed\\",
                                      "slashed\\root.txt", "slashed\\sub\\", "slashed\\sub\\a.txt"}));
  // shell_ records what the reader opens. Nothing is opened for this cabinet.
  EXPECT_TRUE(shell_.opened.empty());
}

TEST_F(CabReaderTest, ExistingFilesAreReplacedByExactlyTheExtractedBytes) {
  const std::string dest = Folder("dest");
  Folder("dest\\sub");
  // A read-only file, and a file longer than the one the cabinet holds.
  WriteBytes(dest + "\\root.txt", "old read-only content");
  ASSERT_TRUE(SetFileAttributesA((dest + "\\root.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  WriteBytes(dest + "\\sub\\a.txt", std::string(100000, 'x'));

  TSTCabReader reader(files_, cabinets_, shell_, system_);
  reader.Extract(FixturePath("subdir-mszip.cab"), dest, 0);

  ExpectSubdirCabinet(dest);
  // The cabinet stores 0x20 (archive only), so the old read-only bit must be gone.
  EXPECT_EQ(Attributes(dest + "\\root.txt") & FILE_ATTRIBUTE_READONLY, 0u) << "the stored attributes are 0x20";
}

TEST_F(CabReaderTest, StoredDateAndTimeAreLocalTimeForCreationAndLastWrite) {
  const std::string dest = Path("dest");
  TSTCabReader reader(files_, cabinets_, shell_, system_);
  reader.Extract(FixturePath("subdir-mszip.cab"), dest, 0);

  TIME_ZONE_INFORMATION zone;
  GetTimeZoneInformation(&zone);
  RecordProperty("TimeZoneBiasMinutes", static_cast<int>(zone.Bias));
  // With a zero bias, the test below passes whether the reader treats the stored time as local or
  // as universal time.
  if (zone.Bias == 0) std::printf("note: the time zone is UTC, so local and universal time cannot be told apart\n");
  for (const char* name : {"root.txt", "sub\\a.txt"}) {
    SCOPED_TRACE(name);
    HANDLE file = CreateFileA((dest + "\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME created, written;
    ASSERT_TRUE(GetFileTime(file, &created, nullptr, &written));
    CloseHandle(file);
    // Creation and last-write times are both set from the one stored time.
    EXPECT_EQ(CompareFileTime(&created, &written), 0);
    // What a user sees in local time is the time stored in the cabinet.
    FILETIME local;
    SYSTEMTIME shown;
    ASSERT_TRUE(FileTimeToLocalFileTime(&written, &local) && FileTimeToSystemTime(&local, &shown));
    // Cabinet times have two-second steps, so the stored time ends on an even second.
    EXPECT_EQ(SystemTimeText::Of(shown), "2020-01-02 03:04:06");
  }
}

TEST_F(CabReaderTest, OnlyReadOnlyHiddenSystemAndArchiveAttributesAreKept) {
  struct Case {
    std::uint16_t stored;
    std::uint32_t expected;
  };
  // 0x40 and 0x80 are the cabinet's "run after extraction" and "name is
  // UTF-8" bits; 0x10 would claim a folder, 0x100 a temporary file.
  const Case cases[8] = {{0x20, 0x20}, {0x21, 0x21}, {0x22, 0x22}, {0x24, 0x24},
                         {0x27, 0x27}, {0x00, 0x00}, {0x131, 0x21}, {0x1A6, 0x26}};
  // A file left with no attribute reads back as "normal" on Windows and as
  // "archive" under Wine: the archive bit is only required where it was stored.
  constexpr std::uint32_t kWatched = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_DIRECTORY | 0x40 | FILE_ATTRIBUTE_TEMPORARY;
  const std::string cab = Path("attribs.cab");
  // The cabinet's eight entries are given the stored values from `cases`, in order, and extract as
  // attr0.txt to attr7.txt.
  WriteBytes(cab, RewriteEntries(ReadBytes(FixturePath("attribs8.cab")),
                                 [&](int i, std::uint16_t& attributes, std::string&) { attributes = cases[i].stored; }));
  const std::string dest = Path("dest");
  TSTCabReader reader(files_, cabinets_, shell_, system_);
  reader.Extract(cab, dest, 0);
  for (int i = 0; i < 8; ++i) {
    const std::string file = dest + "\\attr" + std::to_string(i) + ".txt";
    const std::uint32_t actual = Attributes(file);
    EXPECT_EQ(actual & kWatched, cases[i].expected & kWatched) << "stored 0x" << std::hex << cases[i].stored;
    if (cases[i].expected & FILE_ATTRIBUTE_ARCHIVE) {
      EXPECT_TRUE(actual & FILE_ATTRIBUTE_ARCHIVE) << "stored 0x" << std::hex << cases[i].stored;
    }
    EXPECT_EQ(ReadBytes(file), "attribute case " + std::to_string(i) + "\n");
  }
  EXPECT_TRUE(shell_.opened.empty()) << "nothing is run without croExecuteOnExtract";
}

// The corpus cabinet is compared with exact attributes, archive bit included.
TEST_F(CabReaderTest, CorpusAttributeCabinetKeepsReadOnlyHiddenSystem) {
  const std::string cab = CorpusPath("generated\\attribs.cab");
  if (cab.empty()) GTEST_SKIP() << "cabinet corpus not found";
  const std::string dest = Path("dest");
  TSTCabReader reader(files_, cabinets_, shell_, system_);
  reader.Extract(cab, dest, 0);
  const std::pair<const char*, std::uint32_t> expected[] = {
      {"normal.txt", 0x20}, {"readonly.txt", 0x21}, {"hidden.txt", 0x22}, {"system.txt", 0x24},
      {"readonly-hidden-system.txt", 0x27}};
  for (const auto& [name, attributes] : expected)
    EXPECT_EQ(Attributes(dest + "\\" + name), attributes) << name;
}

TEST_F(CabReaderTest, OneReaderExtractsAgainAndAgain) {
  TSTCabReader reader(files_, cabinets_, shell_, system_);
  reader.Extract(FixturePath("subdir-mszip.cab"), Path("one"), 0);
  reader.Extract(FixturePath("exact4096.cab"), Path("two"), 0);
  // A failure in between does not spoil the reader's context.
  WriteBytes(Path("not-a-cab.cab"), "plain text, no cabinet");
  EXPECT_THROW(reader.Extract(Path("not-a-cab.cab"), Path("three"), 0), ESTCabinet);
  reader.Extract(FixturePath("subdir-mszip.cab"), Path("four"), 0);
  ExpectSubdirCabinet(Path("one"));
  // pad.bin in exact4096.cab is 4020 bytes of 'q'.
  EXPECT_EQ(ReadBytes(Path("two\\pad.bin")), std::string(4020, 'q'));
  ExpectSubdirCabinet(Path("four"));
  EXPECT_NO_THROW(reader.Release());
}

// A cabinet written through a handle that stays open is read through that
// handle when it is lent: the library's own open shares reading alone and
// so fails beside a writer. One handle serves cabinet after cabinet.
TEST_F(CabReaderTest, ACabinetIsReadThroughTheHandleLentForIt) {
  using namespace qz;
  const std::string path = Path("lent.cab");
  // The handle is opened for writing but shares only reading, so a later read-only open by another
  // opener is refused.
  const FileHandle file =
      files_.Open(path, OpenMode{file_access::kRead | file_access::kWrite, file_share::kRead,
                                 file_disposition::kCreateAlways, file_attr::kNormal});
  ASSERT_NE(file, kInvalidFile);
  // The cabinet is rewritten in place through the one handle. Truncate cuts off the tail of a
  // longer earlier cabinet.
  auto rewrite = [&](const std::string& bytes) {
    ASSERT_EQ(files_.Seek(file, 0, SeekOrigin::Begin), 0);
    ASSERT_EQ(files_.Write(file, bytes.data(), static_cast<std::uint32_t>(bytes.size())),
              static_cast<std::int32_t>(bytes.size()));
    ASSERT_TRUE(files_.Truncate(file));
  };
  TSTCabReader reader(files_, cabinets_, shell_, system_);
  rewrite(ReadBytes(FixturePath("exact4096.cab")));
  const auto refused = ExtractFailing(reader, path, Path("refused"));
  ASSERT_TRUE(refused);
  // ErrorType 32 is the system's sharing-violation code.
  EXPECT_EQ(refused->ErrorCode(), 1) << refused->what();  // FDIERROR_CABINET_NOT_FOUND
  EXPECT_EQ(refused->ErrorType(), 32) << "the library's own open meets the writer's sharing";

  // The lent handle is matched by full path. From here on, each rewritten cabinet is read through
  // it.
  cabinets_.LendFile(files_.FullPath(path), file);
  reader.Extract(path, Path("one"), 0);
  rewrite(ReadBytes(FixturePath("subdir-mszip.cab")));
  reader.Extract(path, Path("two"), 0);
  rewrite("plain text, no cabinet");
  EXPECT_TRUE(ExtractFailing(reader, path, Path("three")));
  rewrite(ReadBytes(FixturePath("subdir-mszip.cab")));
  reader.Extract(path, Path("four"), 0);
  // Lending is ended with an empty path and an invalid handle.
  cabinets_.LendFile(std::string(), kInvalidFile);

  EXPECT_EQ(ReadBytes(Path("one\\pad.bin")), std::string(4020, 'q'));
  ExpectSubdirCabinet(Path("two"));
  ExpectSubdirCabinet(Path("four"));
  // Seeking to the end still works and matches the size, so the reader has not closed the lent
  // handle.
  EXPECT_EQ(files_.Seek(file, 0, SeekOrigin::End), files_.Size(file)) << "the lent handle is still open";
  EXPECT_TRUE(files_.Close(file));
}

// The files of the corpus's cabinet sets, from an independent decoding.
struct SetFile {
  const char* name;
  std::size_t size;
  const char* md5;
};
const SetFile kMultiBasic[] = {{"test1.txt", 76, "1ee6ef514d6234f79e3ef54a204901a2"},
                               {"test2.txt", 38, "8e8ca89f5c5c7b80829f05ce451bf477"},
                               {"test3.txt", 76, "e207982a9612cd1d9af933d5f00000f8"}};
const SetFile kSplit[] = {{"small1.bin", 2000, "2ad5ba0f497f1e597ab187a2dfaa2e29"},
                          {"small2.bin", 8000, "1f862f9e36a32a74202c1120b9f06af7"},
                          {"medium1.bin", 40000, "0a7bd124a4c03a30329bd9ff06f71df7"},
                          {"medium2.bin", 50000, "b4b0a02ad6a1170d4b3db18cec616fcc"},
                          {"small3.bin", 128, "bbaecacfeba976165e9d77bbecb0cbde"},
                          {"medium3.bin", 40000, "b98fe17e8afbcf05aefc5b2c4badbc28"}};

TEST_F(CabReaderTest, CabinetSetExtractsCompletelyFromItsFirstPart) {
  struct Case {
    const char* first;
    const SetFile* files;
    std::size_t count;
  };
  const Case cases[] = {{"libmspack-multi-renamed\\cabd_multi_basic_pt1.cab", kMultiBasic, 3},
                        // The headers name "Split-N.CAB": found without regard to case.
                        {"cabextract\\split-1.cab", kSplit, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    const std::string cab = CorpusPath(c.first);
    if (cab.empty()) GTEST_SKIP() << "cabinet corpus not found";
    // The destination is named after the corpus folder, the text before the first backslash.
    const std::string dest = Path(std::string(c.first).substr(0, std::strcspn(c.first, "\\")));
    TSTCabReader reader(files_, cabinets_, shell_, system_);
    reader.Extract(cab, dest, 0);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < c.count; ++i) {
      names.push_back(c.files[i].name);
      const std::string bytes = ReadBytes(dest + "\\" + c.files[i].name);
      EXPECT_EQ(bytes.size(), c.files[i].size) << c.files[i].name;
      EXPECT_EQ(Md5Hex(bytes), c.files[i].md5) << c.files[i].name;
    }
    std::sort(names.begin(), names.end());
    // Every file of the set is found, and nothing else.
    EXPECT_EQ(ListTree(dest), names);
  }
}

TEST_F(CabReaderTest, SetWithMissingNextCabinetFailsAndKeepsWhatWasComplete) {
  const std::string part1 = CorpusPath("cabextract\\split-1.cab");
  if (part1.empty()) GTEST_SKIP() << "cabinet corpus not found";
  // Parts 1 and 2 only: medium2.bin continues into the missing part 3.
  Folder("set");
  ASSERT_TRUE(CopyFileA(part1.c_str(), Path("set\\split-1.cab").c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(CorpusPath("cabextract\\split-2.cab").c_str(), Path("set\\split-2.cab").c_str(), FALSE));
  const std::string dest = Path("dest");
  TSTCabReader reader(files_, cabinets_, shell_, system_);
  auto error = ExtractFailing(reader, Path("set\\split-1.cab"), dest);
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->ErrorFlag());
  EXPECT_FALSE(error->Compression());
  EXPECT_EQ(error->ErrorCode(), qz::FDIERROR_USER_ABORT) << error->what();
  // The message begins with the abort text and its code in hex. Whatever follows is not checked.
  EXPECT_EQ(std::string(error->what()).rfind("FDI aborted [0x000B]", 0), 0u) << error->what();
  // The files completed before the failure stay.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Md5Hex(ReadBytes(dest + "\\" + kSplit[i].name)), kSplit[i].md5) << kSplit[i].name;

  // The neighbours of libmspack's own set do not exist under the names
  // that its headers give.
  const std::string lone = CorpusPath("libmspack\\multi_basic_pt1.cab");
  // The same reader is used after the failure above.
  auto loneError = ExtractFailing(reader, lone, Path("lone"));
  ASSERT_TRUE(loneError);
  EXPECT_EQ(loneError->ErrorCode(), qz::FDIERROR_USER_ABORT) << loneError->what();
}

TEST_F(CabReaderTest, UnreadableCabinetsRaiseTheLibrarysError) {
  WriteBytes(Path("text.cab"), "This is a text file, not a cabinet.\r\n");
  WriteBytes(Path("empty.cab"), "");
  struct Case {
    std::string cab;
    std::int32_t code;
    std::string message;
  };
  const Case cases[] = {
      {Path("text.cab"), qz::FDIERROR_NOT_A_CABINET, "Cabinet file does not have the correct format [0x0002]"},
      {Path("empty.cab"), qz::FDIERROR_NOT_A_CABINET, "Cabinet file does not have the correct format [0x0002]"},
      {Path("missing.cab"), qz::FDIERROR_CABINET_NOT_FOUND, "Cabinet not found [0x0001]"},
  };
  TSTCabReader reader(files_, cabinets_, shell_, system_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cab);
    auto error = ExtractFailing(reader, c.cab, Path("dest"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorCode(), c.code);
    EXPECT_TRUE(error->ErrorFlag());
    EXPECT_EQ(std::string(error->what()).rfind(c.message, 0), 0u) << error->what();
  }
  // None of the failing extractions creates the destination.
  EXPECT_FALSE(FolderExists(Path("dest"))) << "nothing is created for a cabinet that does not open";
}

// Names that would leave the destination, written over the second entry of
// a stored cabinet whose first entry is harmless.
TEST_F(CabReaderTest, HostileEntryNamesWriteNothingOutsideTheDestination) {
  const char* const hostile[] = {
      "..\\escaped1.txt", "\\rootescape.txt", "C:\\driveabs.txt", "sub\\..\\..\\e.txt",
      "/slashroot1.txt",  "a/../../e12.txt",  "ok.txt:stream12",  "x\\..\\..\\..\\..\\y",
  };
  const std::string base = ReadBytes(FixturePath("names.cab"));
  for (const char* name : hostile) {
    SCOPED_TRACE(name);
    std::string entry = name;
    // Each name here is already 15 characters long; resize only guards the fixed length that
    // RewriteEntries requires.
    entry.resize(15, '_');
    const std::string folder = Folder(std::string("case") + std::to_string(&name - hostile));
    WriteBytes(folder + "\\names.cab", RewriteEntries(base, [&](int i, std::uint16_t&, std::string& n) {
                 if (i == 1) n = entry;
               }));
    const std::string dest = folder + "\\inner\\dest";
    TSTCabReader reader(files_, cabinets_, shell_, system_);
    auto error = ExtractFailing(reader, folder + "\\names.cab", dest);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorCode(), qz::FDIERROR_USER_ABORT);
    // 123 is the system's code for an invalid file name.
    EXPECT_EQ(error->ErrorType(), 123) << "the system's code for an invalid name: " << error->what();
    // The harmless first entry is extracted before the abort. Nothing else appears in the case's
    // folder.
    EXPECT_EQ(ListTree(folder), (std::vector<std::string>{"inner\\", "inner\\dest\\", "inner\\dest\\ok.txt", "names.cab"}));
  }
  // These names would have reached the root of drive C.
  for (const char* leaked : {"C:\\rootescape.txt", "C:\\driveabs.txt", "C:\\slashroot1.txt"})
    EXPECT_FALSE(FileExists(leaked)) << leaked;
}

TEST_F(CabReaderTest, DirectoryWalkCabinetStaysInsideItsDestination) {
  const std::string cab = CorpusPath("cabextract\\dirwalk-vulns.cab");
  if (cab.empty()) GTEST_SKIP() << "cabinet corpus not found";
  const std::string dest = Path("inner\\dest");
  TSTCabReader reader(files_, cabinets_, shell_, system_);
  auto error = ExtractFailing(reader, cab, dest);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorCode(), qz::FDIERROR_USER_ABORT) << error->what();
  // Every path under the sandbox must lie in inner.
  for (const std::string& entry : ListTree(Root()))
    EXPECT_EQ(entry.rfind("inner\\", 0), 0u) << "written outside the destination's parent: " << entry;
  // Inside inner, only dest itself or paths beneath it may appear.
  for (const std::string& entry : ListTree(Path("inner")))
    EXPECT_EQ(entry.rfind("dest\\", 0) == 0 || entry == "dest\\", true) << "written beside the destination: " << entry;
  // The cabinet's absolute names must not have reached C: or Z:.
  for (const char* leaked : {"C:\\absolute", "C:\\and", "Z:\\absolute", "Z:\\and"})
    EXPECT_FALSE(FolderExists(leaked) || FileExists(leaked)) << leaked;
}

}  // namespace
