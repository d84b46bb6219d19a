// The start-up check that the program file holds the whole package, and the
// package found in front of a certificate table that a signing tool
// appended: over the memory file system, with program files made byte by
// byte (a PE header where a table is named, cabinet headers where the check
// reads them).
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "doubles/PackageBytes.h"
#include "doubles/TestPlatform.h"
#include "package/PackageLayout.h"
#include "package/PayloadLines.h"
#include "package/WorkFolder.h"

namespace qz {
namespace {

constexpr std::size_t kFirstGuess = 253440;
constexpr std::size_t kLongStub = 300000;  // found through the trailer
using test::FieldDigits;
constexpr auto Cabinet = test::CabinetBytes;

void PutLittle(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// A PE32 image of `size` bytes with sixteen data directories, the security
// directory empty: what a signing tool takes and fills in.
constexpr std::size_t kSecurityEntry = 0x58 + 96 + 4 * 8;
std::string PeImage(std::size_t size) {
  std::string pe(size, '\0');
  pe.replace(0, 2, "MZ");
  PutLittle(pe, 0x3C, 0x40);
  pe.replace(0x40, 4, std::string("PE\0\0", 4));
  PutLittle(pe, 0x54, 224);           // size of the optional header (and the characteristics: 0)
  PutLittle(pe, 0x58, 0x10B);         // PE32
  PutLittle(pe, 0x58 + 92, 16);       // data directories
  return pe;
}

// The package a signing tool leaves: zeros up to a multiple of `align`, then
// the table, whose offset and size the security directory gives. The table
// ends in ten digits, so that a trailer looked for at the file's end would
// be misread rather than missed.
std::string Signed(std::string program, std::size_t align = 8, std::size_t tableSize = 1500) {
  program.append((align - program.size() % align) % align, '\0');
  std::string table(tableSize - 10, 'T');
  table += FieldDigits(1000);
  PutLittle(program, kSecurityEntry, static_cast<std::uint32_t>(program.size()));
  PutLittle(program, kSecurityEntry + 4, static_cast<std::uint32_t>(table.size()));
  return program + table;
}

// The three payload cabinets of the packages below, and the support cabinet.
const std::vector<std::int32_t> kSizes = {3000, 5000, 2048};
const std::string kSupport = "SUPPORT-CABINET";
std::string Payload() { return Cabinet(3000, 'a') + Cabinet(5000, 'b') + Cabinet(2048, 'c'); }

// Where a package's parts begin in a program file with an image of `image` bytes.
std::size_t PayloadStart(std::size_t image) { return image + 10 + kSupport.size(); }

struct Outcome {
  bool whole = false;
  std::int32_t payloadOffset = 0;
  std::string supportCabinet;
  bool workFolderLeft = false;  // only what the caller removes
};

// Start-up's reading of the package: the support cabinet, then the check.
Outcome Read(const std::string& program, const std::vector<std::int32_t>& sizes = kSizes) {
  test::MemoryFileSystem files;
  files.AddFolder("C:\\Temp");
  files.AddFile("C:\\Media\\setup.exe", program);
  WorkFolder work(files, "C:\\Temp", 3);
  const FileHandle handle =
      files.Open("C:\\Media\\setup.exe", OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting, 0});
  Outcome outcome;
  try {
    outcome.payloadOffset = UnpackSupportCabinet(files, handle, work);
    outcome.supportCabinet = files.Data(work.Path() + "\\setup.cab");
    CheckPayloadExtent(files, handle, outcome.payloadOffset, sizes);
    outcome.whole = true;
  } catch (const EPackage&) {
  }
  files.Close(handle);
  EXPECT_EQ(files.OpenHandles(), 0);
  return outcome;
}

TEST(PackageExtentTest, AFileCutShortAnywhereIsNoWholePackage) {
  const std::string payload = Payload();
  struct Case {
    const char* what;
    std::function<std::string(const std::string&, std::size_t)> make;  // (whole file, payload start)
    bool whole;
  };
  const std::vector<Case> cases = {
      {"whole", [](const std::string& f, std::size_t) { return f; }, true},
      {"cut inside the support cabinet", [](const std::string& f, std::size_t at) { return f.substr(0, at - 5); },
       false},
      {"cut inside the first payload cabinet",
       [](const std::string& f, std::size_t at) { return f.substr(0, at + 1500); }, false},
      {"cut between two payload cabinets",
       [](const std::string& f, std::size_t at) { return f.substr(0, at + 3000); }, false},
      {"cut inside the last payload cabinet",
       [](const std::string& f, std::size_t at) { return f.substr(0, at + 9000); }, false},
      {"cut after the last cabinet, before the trailer",
       [](const std::string& f, std::size_t at) { return f.substr(0, at + 10048); }, false},
      {"the trailer's last byte missing", [](const std::string& f, std::size_t) { return f.substr(0, f.size() - 1); },
       false},
      // A cut file whose last ten bytes still name the size field: only the
      // sizes of setup.ini show that something is missing.
      {"cut between two cabinets, the trailer put back",
       [](const std::string& f, std::size_t at) { return f.substr(0, at + 8000) + f.substr(f.size() - 10); }, false},
      {"cut inside a cabinet, the trailer put back",
       [](const std::string& f, std::size_t at) { return f.substr(0, at + 100) + f.substr(f.size() - 10); }, false},
      {"a byte more before the trailer",
       [](const std::string& f, std::size_t) { return f.substr(0, f.size() - 10) + "x" + f.substr(f.size() - 10); },
       false},
      {"a cabinet's header damaged",
       [](const std::string& f, std::size_t at) { return std::string(f).replace(at + 3000, 4, "MSCX"); }, false},
      {"a cabinet's length field damaged",
       [](const std::string& f, std::size_t at) { return std::string(f).replace(at + 3000 + 9, 1, "\x7f"); }, false},
  };
  for (const std::size_t image : {kFirstGuess, kLongStub}) {
    const std::string whole = test::ProgramFileBytes(image, kSupport, payload);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (image == kFirstGuess ? ", first guess" : ", through the trailer"));
      const Outcome outcome = Read(c.make(whole, PayloadStart(image)));
      EXPECT_EQ(outcome.whole, c.whole);
      if (c.whole) {
        EXPECT_EQ(outcome.payloadOffset, static_cast<std::int32_t>(PayloadStart(image)));
        EXPECT_EQ(outcome.supportCabinet, kSupport);
      }
    }
  }
}

TEST(PackageExtentTest, TheSizesOfSetupIniMustDescribeThePayloadExactly) {
  const std::string program = test::ProgramFileBytes(kFirstGuess, kSupport, Payload());
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* what;
    std::vector<std::int32_t> sizes;
    bool whole;
  } cases[] = {
      {"as packed", kSizes, true},
      {"one cabinet fewer", {3000, 5000}, false},
      {"one cabinet more", {3000, 5000, 2048, 2048}, false},
      {"the same sum, cut elsewhere", {5000, 3000, 2048}, false},
      {"a byte too many", {3000, 5001, 2047}, false},
      {"none at all", {}, false},
      {"a size of nothing", {3000, 0, 5000, 2048}, false},
      {"a negative size", {3000, -5000, 5000, 5000, 2048}, false},
      {"a size past 2 GiB", {3000, kMax, 2048}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(program, c.sizes).whole, c.whole) << c.what;
  }
  EXPECT_TRUE(Read(test::ProgramFileBytes(kFirstGuess, kSupport, ""), {}).whole) << "a package without payload";
}

TEST(PackageExtentTest, FindsThePackageInFrontOfACertificateTable) {
  // Padded by 5, 5, 2 and 7 zeros when aligned to 8.
  for (const std::size_t image : {kFirstGuess, kLongStub, kLongStub + 3, kLongStub + 6}) {
    for (const std::size_t align : {1, 8}) {
      SCOPED_TRACE(testing::Message() << "image " << image << ", aligned to " << align);
      const std::string unsigned_ = test::ProgramFileBytes(image, kSupport, Payload());
      std::string program = unsigned_;
      program.replace(0, 0x200, PeImage(0x200));
      program = Signed(program, align);
      const Outcome outcome = Read(program);
      EXPECT_TRUE(outcome.whole);
      EXPECT_EQ(outcome.payloadOffset, static_cast<std::int32_t>(PayloadStart(image)));
      EXPECT_EQ(outcome.supportCabinet, kSupport);

      test::MemoryFileSystem files;
      files.AddFile("C:\\p.exe", program);
      const FileHandle h = files.Open("C:\\p.exe", OpenMode{file_access::kRead, 0, file_disposition::kOpenExisting, 0});
      EXPECT_EQ(PackageEnd(files, h, static_cast<std::int64_t>(program.size())),
                static_cast<std::int64_t>(unsigned_.size()));
      files.Close(h);

      // Cut inside the table, or inside the package in front of it.
      EXPECT_FALSE(Read(program.substr(0, program.size() - 1)).whole);
      const std::size_t cut = PayloadStart(image) + 4000;
      std::string cutShort = program.substr(0, cut) + program.substr(unsigned_.size());
      PutLittle(cutShort, kSecurityEntry, static_cast<std::uint32_t>(cutShort.size() - 1500));
      EXPECT_FALSE(Read(cutShort).whole);
    }
  }
}

// The security directory and the trailer are read from the file: whatever
// they say, the outcome is a package found or EPackage, never a read
// outside the file.
TEST(PackageExtentTest, BadSecurityDirectoryValuesAreADamagedPackage) {
  std::string base = test::ProgramFileBytes(kLongStub, kSupport, Payload());
  base.replace(0, 0x200, PeImage(0x200));
  const std::string good = Signed(base);
  const std::uint32_t length = static_cast<std::uint32_t>(good.size());
  const std::uint32_t tableAt = length - 1500;
  struct Case {
    const char* what;
    std::uint32_t offset, size;
    bool whole;
  } cases[] = {
      {"as signed", tableAt, 1500, true},
      {"a byte past the end", tableAt, 1501, false},
      {"starting past the end", length + 8, 1500, false},
      {"everything at its largest", 0xFFFFFFFFu, 0xFFFFFFFFu, false},
      {"offset largest, size one", 0xFFFFFFFFu, 1, false},
      {"ending the file from its first bytes", 4, length - 4, false},
      {"ending the file from inside the payload", static_cast<std::uint32_t>(PayloadStart(kLongStub) + 100),
       static_cast<std::uint32_t>(length - PayloadStart(kLongStub) - 100), false},
      {"ending the file from inside the support cabinet", static_cast<std::uint32_t>(kLongStub + 12),
       static_cast<std::uint32_t>(length - kLongStub - 12), false},
      // The ten bytes in front of a table named a byte late are no trailer.
      {"one byte later than the table", tableAt + 1, 1499, false},
      // A table inside the image (a stub signed before the package was
      // appended) leaves the end of the file, where no trailer stands.
      {"inside the image", 0x1000, 0x200, false},
      {"no table named (offset 0)", 0, 1500, false},
      {"no table named (size 0)", tableAt, 0, false},
  };
  for (const Case& c : cases) {
    std::string program = good;
    PutLittle(program, kSecurityEntry, c.offset);
    PutLittle(program, kSecurityEntry + 4, c.size);
    EXPECT_EQ(Read(program).whole, c.whole) << c.what;
  }

  // An unsigned package: a table named inside the image is left alone, and
  // headers that name none or lie nowhere are no headers.
  std::string plain = base;
  PutLittle(plain, kSecurityEntry, 0x1000);
  PutLittle(plain, kSecurityEntry + 4, 0x200);
  EXPECT_TRUE(Read(plain).whole) << "a stub signed before the package was appended";
  for (const std::uint32_t peOffset : {0xFFFFFFFFu, 0x7FFFFFF0u, static_cast<std::uint32_t>(base.size() - 2)}) {
    std::string far = base;
    PutLittle(far, 0x3C, peOffset);
    EXPECT_TRUE(Read(far).whole) << "PE headers at " << peOffset;
  }
  std::string fewDirectories = Signed(base);
  PutLittle(fewDirectories, 0x58 + 92, 4);
  EXPECT_FALSE(Read(fewDirectories).whole) << "a directory that is not there names no table";
}

TEST(PackageExtentTest, TheTrailerMayNotPointIntoItselfOrPastThePackage) {
  const std::string good = test::ProgramFileBytes(kLongStub, kSupport, Payload());
  const std::size_t trailer = good.size() - 10;
  for (const std::size_t pointsAt : {trailer, trailer - 5, trailer - 10, trailer + 5, std::size_t{0}}) {
    std::string program = good;
    program.replace(trailer, 10, FieldDigits(static_cast<std::int64_t>(pointsAt)));
    EXPECT_FALSE(Read(program).whole) << "a trailer pointing at " << pointsAt;
  }
}

// The cabinet sizes come from setup.ini's [Files] lines, read as the run
// reads them.
TEST(PayloadLinesTest, CabinetSizesAreThoseOfTheLinesTheRunTakes) {
  struct Case {
    const char* what;
    std::string ini;
    std::optional<std::vector<std::int32_t>> sizes;  // nullopt: EPackage
  } cases[] = {
      {"in key order, empty and missing lines without cabinet",
       "[Setup]\r\nFilesCount=5\r\n[Files]\r\n3=C:\\d?40?Overwrite?No\r\n0=C:\\a?10?Overwrite?No\r\n1=\r\n"
       "2=C:\\c? 30 ?Skip?Yes\r\n",
       std::vector<std::int32_t>{10, 30, 40}},
      {"keys at or past FilesCount, and other spellings, are not lines",
       "[Setup]\r\nFilesCount=2\r\n[Files]\r\n0=C:\\a?10?Overwrite?No\r\n2=C:\\c?30?Skip?Yes\r\n01=C:\\b?20?Skip?Yes\r\n",
       std::vector<std::int32_t>{10}},
      {"no [Files]", "[Setup]\r\nFilesCount=3\r\n", std::vector<std::int32_t>{}},
      {"a line of three fields", "[Setup]\r\nFilesCount=1\r\n[Files]\r\n0=C:\\a?10?Overwrite\r\n", std::nullopt},
      {"a size that is no number", "[Setup]\r\nFilesCount=1\r\n[Files]\r\n0=C:\\a?ten?Overwrite?No\r\n", std::nullopt},
      {"a negative size", "[Setup]\r\nFilesCount=1\r\n[Files]\r\n0=C:\\a?-10?Overwrite?No\r\n", std::nullopt},
      {"a size past 32 bits", "[Setup]\r\nFilesCount=1\r\n[Files]\r\n0=C:\\a?4294967296?Overwrite?No\r\n",
       std::nullopt},
  };
  for (const Case& c : cases) {
    test::TestPlatform p;
    p.files.AddFile("C:\\Work\\setup.ini", c.ini);
    const SetupConfig config(p.profile, "C:\\Work\\setup.ini");
    if (c.sizes) {
      EXPECT_EQ(PayloadCabinetSizes(config), *c.sizes) << c.what;
    } else {
      EXPECT_THROW(PayloadCabinetSizes(config), EPackage) << c.what;
    }
  }
}

}  // namespace
}  // namespace qz
