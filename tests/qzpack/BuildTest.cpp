// Packages built by the real qzpack from small projects, taken apart again
// byte by byte and with libgcab.
#include <gtest/gtest.h>

#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "PackTestSupport.h"

namespace qzpack::test {
namespace {

namespace fs = std::filesystem;

// Offset at which the tests look for the support cabinet's ten-digit size field whenever the stub
// is not longer than this; a longer stub moves the field to the stub's end.
constexpr std::size_t kFirstGuess = 253440;
// Compression code that every cabinet qzpack writes must report when opened.
constexpr int kMsZip = 1;

// A fake stub of `size` bytes: "MZ" and then 'S' filler, so no stub byte is zero and the zero
// padding after a short stub can be told apart from it. `size` must be at least 2.
std::string Stub(std::size_t size) {
  std::string stub(size, 'S');
  stub[0] = 'M';
  stub[1] = 'Z';
  return stub;
}

// Deterministic pseudo-random bytes from a linear congruential generator seeded with 12345,
// keeping the top eight bits of each state. The same size always gives the same bytes, so two
// builds of the same project can be compared byte for byte.
std::string Binary(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& c : bytes) {
    state = state * 1103515245 + 12345;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

// The author's setup.ini: CR LF line breaks, comments, a [Files] line with
// an empty value in the middle, blanks around a key and fields (a trailing
// blank of the destination is not part of the file name, as on Windows), a
// backslash and a slash in source paths, an extra fifth field, an empty
// payload file.
const std::string kProjectIni =
    "; demo project\r\n"
    "[Setup]\r\n"
    "AppName=Demo\r\n"
    "AppVersion=1.0\r\n"
    "\r\n"
    "[Files]\r\n"
    "0=<InstallDir>\\app.exe?bin\\app.exe?Overwrite?Yes\r\n"
    "1=\r\n"
    "2 = <InstallDir>\\docs\\readme.txt ? docs/readme.txt ?Skip?No\r\n"
    "3=<InstallDir>\\empty.dat?empty.dat?Ask?Yes?extra\r\n"
    "\r\n"
    "[Shortcuts]\r\n"
    "  ; the only shortcut\r\n"
    "0=<ProgramGroup>\\Demo*?<InstallDir>\\app.exe\r\n";

// 70000 such bytes stand in for a program; this size also feeds the expected FilesSize below.
const std::string kApp = Binary(70000);
const std::string kReadme = "Read me first.\r\n";

// The payload paths match kProjectIni's sources: bin/app.exe for the backslash path,
// docs/readme.txt for the slash path, and empty.dat with zero bytes.
void WriteProject(const fs::path& folder) {
  WriteFile(folder / "setup.ini", kProjectIni);
  WriteFile(folder / "bin" / "app.exe", kApp);
  WriteFile(folder / "docs" / "readme.txt", kReadme);
  WriteFile(folder / "empty.dat", "");
}

// Returns the text between the first and second '?' of the first line that starts with linePrefix,
// or an empty string when no line does. For "0=<InstallDir>\app.exe?70123?Overwrite?Yes" it gives
// "70123". getline keeps the CR of a CR LF line, but the CR never falls inside field 2.
std::string Field2OfLine(const std::string& ini, const std::string& linePrefix) {
  std::istringstream lines(ini);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(linePrefix, 0) != 0) continue;
    const std::size_t first = line.find('?');
    return line.substr(first + 1, line.find('?', first + 1) - first - 1);
  }
  return {};
}

struct Payload {
  std::string linePrefix;  // how the [Files] line begins
  std::string name;        // file name inside the cabinet
  std::string bytes;
};

TEST(QzpackBuild, LayoutPackedSetupIniAndCabinetsForStubsOfEveryLength) {
  const std::vector<Payload> payloads = {
      {"0=", "app.exe", kApp}, {"2 =", "readme.txt", kReadme}, {"3=", "empty.dat", ""}};
  // 1000 is shorter than kFirstGuess, kFirstGuess fits exactly, and 300000 is longer. Together
  // they cover padding, no padding, and a size field pushed past the first guess.
  for (const std::size_t stubSize : {std::size_t{1000}, kFirstGuess, std::size_t{300000}}) {
    SCOPED_TRACE("stub of " + std::to_string(stubSize) + " bytes");
    TempDir dir;
    WriteProject(dir / "project");
    const std::string stub = Stub(stubSize);
    WriteFile(dir / "stub.exe", stub);
    const RunResult run = RunQzpack({"build", (dir / "project").string(), "-o", (dir / "setup.exe").string(),
                                     "--stub", (dir / "stub.exe").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string package = ReadFile(dir / "setup.exe");

    // Stub, padded with zeros up to the first-guess offset when shorter.
    const std::size_t s = std::max(stubSize, kFirstGuess);
    // At least the ten-digit field, a cabinet and the ten-digit trailer must follow the stub and
    // its padding.
    ASSERT_GT(package.size(), s + 20);
    EXPECT_EQ(package.substr(0, stubSize), stub);
    // For the 1000-byte stub this is 252440 zeros; for the other two stubs the range is empty.
    EXPECT_EQ(package.substr(stubSize, s - stubSize), std::string(s - stubSize, '\0'));

    // Size field, support cabinet.
    const std::string sizeField = TenAt(package, s);
    ASSERT_TRUE(std::all_of(sizeField.begin(), sizeField.end(), ::isdigit)) << sizeField;
    const std::size_t n = std::stoul(sizeField);
    // The support cabinet begins right after the ten-digit field and is n bytes long.
    const OpenedCabinet support = OpenCabinet(package.substr(s + 10, n));
    EXPECT_EQ(support.compression, kMsZip);
    // English.lng and both bitmaps are qzpack's defaults, since this project brings none of its
    // own.
    EXPECT_EQ(support.names,
              (std::vector<std::string>{"setup.ini", "English.lng", "qzwizard.bmp", "qzheader.bmp"}));
    EXPECT_EQ(support.files.at("English.lng"), AssetBytes("English.lng"));
    EXPECT_EQ(support.files.at("qzwizard.bmp"), AssetBytes("qzwizard.bmp"));
    EXPECT_EQ(support.files.at("qzheader.bmp"), AssetBytes("qzheader.bmp"));

    // The packed setup.ini is the author's, byte for byte, with the cabinet
    // sizes in field 2, FilesCount/FilesSize added to [Setup] and the
    // comment lines (which Windows and Wine read differently) left out.
    const std::string ini = support.files.at("setup.ini");
    std::vector<std::string> sizes;
    // Cabinet sizes depend on compression, so they are read back from the packed ini here and
    // checked against the real cabinets below.
    for (const Payload& p : payloads) sizes.push_back(Field2OfLine(ini, p.linePrefix));
    // FilesCount is 4 because the empty key 1 counts, and FilesSize is 70000 + 16 = 70016, the
    // empty file adding nothing. The source field and its blanks are replaced by the size, while
    // the destination keeps its trailing blank.
    const std::string expectedIni =
        "[Setup]\r\n"
        "AppName=Demo\r\n"
        "AppVersion=1.0\r\n"
        "FilesCount=4\r\n"
        "FilesSize=" + std::to_string(kApp.size() + kReadme.size()) + "\r\n"
        "\r\n"
        "[Files]\r\n"
        "0=<InstallDir>\\app.exe?" + sizes[0] + "?Overwrite?Yes\r\n"
        "1=\r\n"
        "2 = <InstallDir>\\docs\\readme.txt ?" + sizes[1] + "?Skip?No\r\n"
        "3=<InstallDir>\\empty.dat?" + sizes[2] + "?Ask?Yes?extra\r\n"
        "\r\n"
        "[Shortcuts]\r\n"
        "0=<ProgramGroup>\\Demo*?<InstallDir>\\app.exe\r\n";
    EXPECT_EQ(ini, expectedIni);

    // Payload cabinets back to back (none for the empty line 1), each with
    // one file under the destination's file name, then the trailer.
    std::size_t offset = s + 10 + n;
    // Each size taken from field 2 must open as one cabinet at the running offset and move the
    // offset exactly to the next cabinet.
    for (std::size_t i = 0; i < payloads.size(); ++i) {
      SCOPED_TRACE(payloads[i].name);
      ASSERT_FALSE(sizes[i].empty());
      const std::size_t size = std::stoul(sizes[i]);
      const OpenedCabinet cabinet = OpenCabinet(package.substr(offset, size));
      EXPECT_EQ(cabinet.compression, kMsZip);
      EXPECT_EQ(cabinet.names, std::vector<std::string>{payloads[i].name});
      EXPECT_EQ(cabinet.files.at(payloads[i].name), payloads[i].bytes);
      offset += size;
    }
    // The trailer gives s as ten zero-padded digits: "0000253440" for the two shorter stubs,
    // "0000300000" for the longest.
    const std::string trailer = std::to_string(s);
    EXPECT_EQ(TenAt(package, offset), std::string(10 - trailer.size(), '0') + trailer);
    // Nothing may follow the trailer.
    EXPECT_EQ(package.size(), offset + 10);

    // qzpack's own check agrees.
    const RunResult inspect = RunQzpack({"inspect", (dir / "setup.exe").string()});
    EXPECT_EQ(inspect.exitCode, 0) << inspect.out << inspect.err;
    // For the 1000-byte and kFirstGuess-byte stubs s equals kFirstGuess, so inspect finds the
    // field at once; only the 300000-byte stub needs the trailer.
    EXPECT_NE(inspect.out.find(s == kFirstGuess ? "(first guess)" : "(via the trailer)"), std::string::npos)
        << inspect.out;
  }
}

TEST(QzpackBuild, AddsDefaultAssetsOnlyWhereTheProjectHasNone) {
  TempDir dir;
  // LF line breaks and no [Files] section at all.
  WriteFile(dir / "project" / "setup.ini", "[Setup]\nAppName=Own\n");
  // The project's own language file keeps the default English.lng out, as the expected names below
  // show.
  WriteFile(dir / "project" / "Deutsch.lng", "[Info]\nlng=de\n");
  WriteFile(dir / "project" / "qzwizard.bmp", "own wizard");
  WriteFile(dir / "project" / "L(Default).rtf", "{\\rtf licence}");
  WriteFile(dir / "project" / "RDeutsch.rtf", "{\\rtf readme}");
  // Not a support file name, so it must not reach the cabinet.
  WriteFile(dir / "project" / "notes.txt", "not a support file");
  WriteFile(dir / "stub.exe", Stub(500));
  const RunResult run = RunQzpack({"build", (dir / "project").string(), "-o", (dir / "setup.exe").string(),
                                   "--stub", (dir / "stub.exe").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string package = ReadFile(dir / "setup.exe");
  // The 500-byte stub is padded, so the size field sits at kFirstGuess.
  const OpenedCabinet support = OpenCabinet(package.substr(kFirstGuess + 10, std::stoul(TenAt(package, kFirstGuess))));

  std::vector<std::string> names = support.names;
  // Sorted because only which members are present is checked, not their order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Deutsch.lng", "L(Default).rtf", "RDeutsch.rtf", "qzheader.bmp",
                                             "qzwizard.bmp", "setup.ini"}));
  EXPECT_EQ(support.files.at("Deutsch.lng"), "[Info]\nlng=de\n");
  EXPECT_EQ(support.files.at("qzwizard.bmp"), "own wizard");
  EXPECT_EQ(support.files.at("qzheader.bmp"), AssetBytes("qzheader.bmp"));
  EXPECT_EQ(support.files.at("L(Default).rtf"), "{\\rtf licence}");
  // No [Files] at all: zero lines and zero bytes, in the file's own LF style.
  EXPECT_EQ(support.files.at("setup.ini"), "[Setup]\nAppName=Own\nFilesCount=0\nFilesSize=0\n");
  // Stub with padding, the field, the support cabinet and the trailer, with no payload cabinet in
  // between.
  EXPECT_EQ(package.size(), kFirstGuess + 10 + std::stoul(TenAt(package, kFirstGuess)) + 10);
}

TEST(QzpackBuild, KeepsTheAuthorsFilesCountAndFilesSizeAndReadsNamesWithoutRegardToCase) {
  TempDir dir;
  // Lower-case section and key names; a line beyond FilesCount, which the
  // setup program never reads.
  WriteFile(dir / "project" / "setup.ini",
            "[setup]\n"
            "filescount = 2\n"
            "FILESSIZE=999\n"
            "[FILES]\n"
            "1=<InstallDir>\\b.txt?b.txt?Overwrite?Yes\n"
            "2=<InstallDir>\\c.txt?missing-too.txt?Overwrite?Yes");
  // Only b.txt exists; key 2's missing source is no error because key 2 lies beyond the author's
  // FilesCount of 2.
  WriteFile(dir / "project" / "b.txt", "bbb");
  WriteFile(dir / "stub.exe", Stub(100));
  const RunResult run = RunQzpack({"build", (dir / "project").string(), "-o", (dir / "setup.exe").string(),
                                   "--stub", (dir / "stub.exe").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The build succeeds, yet the warning still goes to stderr.
  EXPECT_NE(run.err.find("[Files] 2"), std::string::npos) << "a warning names the line left out: " << run.err;

  const std::string package = ReadFile(dir / "setup.exe");
  const std::size_t n = std::stoul(TenAt(package, kFirstGuess));
  const std::string ini = OpenCabinet(package.substr(kFirstGuess + 10, n)).files.at("setup.ini");
  // What lies between the support cabinet and the trailer is the single payload cabinet of key 1.
  const std::size_t cabinetSize = package.size() - (kFirstGuess + 10 + n) - 10;
  // Only field 2 of key 1 changes. The author's counts, the case of every name, the key 2 line and
  // the missing final line break all pass through.
  EXPECT_EQ(ini,
            "[setup]\n"
            "filescount = 2\n"
            "FILESSIZE=999\n"
            "[FILES]\n"
            "1=<InstallDir>\\b.txt?" + std::to_string(cabinetSize) + "?Overwrite?Yes\n"
            "2=<InstallDir>\\c.txt?missing-too.txt?Overwrite?Yes");
  const OpenedCabinet cabinet = OpenCabinet(package.substr(kFirstGuess + 10 + n, cabinetSize));
  EXPECT_EQ(cabinet.files.at("b.txt"), "bbb");
}

TEST(QzpackBuild, WarnsAboutWhatIsLegalButLikelyAMistake) {
  struct Case {
    const char* what;
    std::string ini;
    std::vector<std::string> warnings;  // each in the messages; none at all when empty
  };
  const std::vector<Case> cases = {
      {"DisableUpdate missing", "[Setup]\r\nAppName=x\r\n",
       {"setup.ini\" line 1: [Setup] has no DisableUpdate", "message 25", "add DisableUpdate=0"}},
      {"DisableUpdate given", "[Setup]\r\nDisableUpdate=1\r\n", {}},
      {"no handling of an earlier installation", "[Setup]\r\nUpgradeMode=1\r\n", {}},
      {"a key above the first section", "Orphan=1\r\n[Setup]\r\nDisableUpdate=0\r\n",
       {"line 1: the key Orphan stands above the first [section]"}},
      {"[Files] keys the setup program does not read",
       "[Setup]\r\nDisableUpdate=0\r\nFilesCount=1\r\n[Files]\r\n0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n"
       "1=<InstallDir>\\b.txt?a.txt?Overwrite?Yes\r\n01=<InstallDir>\\c.txt?a.txt?Overwrite?Yes\r\n",
       {"line 6: [Files] 1 is not one of the keys 0 to FilesCount-1", "FilesCount is 1",
        "line 7: [Files] 01 is not one of"}},
      {"key names beyond the first size of the list buffer", [] {
         // 3000 keys of six digits each; the build must pass with no warning at all.
         std::string ini = "[Setup]\r\nDisableUpdate=0\r\n[Registry]\r\n";
         for (int i = 0; i < 3000; ++i)
           ini += std::to_string(100000 + i) + "=HKEY_CURRENT_USER*?Software\\Q*?v*?REG_SZ*?x*?No*?No\r\n";
         return ini;
       }(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "project" / "setup.ini", c.ini);
    // a.txt exists so that every [Files] line in the rows above resolves its source.
    WriteFile(dir / "project" / "a.txt", "a");
    WriteFile(dir / "stub.exe", Stub(100));
    const RunResult run = RunQzpack({"build", (dir / "project").string(), "-o", (dir / "setup.exe").string(),
                                     "--stub", (dir / "stub.exe").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // An empty list means stderr must be entirely empty, not merely free of the listed texts.
    if (c.warnings.empty()) {
      EXPECT_EQ(run.err, "");
    }
    for (const std::string& warning : c.warnings) {
      // Every expected warning also needs the common warning prefix somewhere in stderr.
      EXPECT_NE(run.err.find("qzpack: warning: "), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(warning), std::string::npos) << "\"" << warning << "\" not in: " << run.err;
    }
  }
}

TEST(QzpackBuild, UsesQzsetupExeBesideItsOwnProgramWithoutStubOption) {
  TempDir dir;
  fs::create_directories(dir / "bin");
  // qzpack is copied into a folder of its own, so the only stub it can find there is the
  // qzsetup.exe written beside it.
  fs::copy_file(QZPACK_EXE, dir / "bin" / "qzpack");
  WriteFile(dir / "bin" / "qzsetup.exe", "MZ the stub beside qzpack");
  WriteFile(dir / "project" / "setup.ini", "[Setup]\r\nAppName=X\r\n");
  const RunResult run =
      RunQzpack({"build", (dir / "project").string(), "-o", (dir / "setup.exe").string()}, dir / "bin" / "qzpack");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The package starts with all 25 bytes of that file, so it served as the stub.
  EXPECT_EQ(ReadFile(dir / "setup.exe").substr(0, 25), "MZ the stub beside qzpack");
}

TEST(QzpackBuild, RefusesALongStubWhoseBytesAtTheFirstGuessReadAsANumber) {
  struct Case {
    const char* what;
    std::size_t stubSize;
    std::string atFirstGuess;  // written into the stub at 253440
  };
  // Every row puts text that reads as a number at offset kFirstGuess; the build must fail, name
  // 253440 and write nothing.
  const std::vector<Case> cases = {
      {"ten digits inside the stub", 300000, "0000000042"},
      {"blanks and a sign, as the setup program's conversion allows", 300000, "       -42"},
      {"a hexadecimal number", 300000, "0x0000002A"},
      {"digits at the stub's end that run into the size field", kFirstGuess + 5, "12345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "project" / "setup.ini", "[Setup]\r\n");
    std::string stub = Stub(c.stubSize);
    // In the last row the five digits are the stub's final bytes, so the size field's digits would
    // follow them directly.
    stub.replace(kFirstGuess, c.atFirstGuess.size(), c.atFirstGuess);
    WriteFile(dir / "stub.exe", stub);
    fs::create_directories(dir / "out");
    const RunResult run = RunQzpack({"build", (dir / "project").string(), "-o", (dir / "out" / "setup.exe").string(),
                                     "--stub", (dir / "stub.exe").string()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("253440"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(dir / "out")) << "nothing is left behind";
  }
}

// Sets an environment variable for the scope (unsets it for nullptr); the
// qzpack started by RunQzpack inherits it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string before Set, because setenv may replace the storage that getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  // Puts the earlier value back, or unsets the variable if it had none.
  ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
  // No copies, so each variable is restored exactly once.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const char* value) {
    if (value) {
      setenv(name_.c_str(), value, 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  std::string name_;
  std::optional<std::string> old_;
};

void SetModificationTime(const fs::path& path, std::int64_t secondsSince1970) {
  // Sets both access and modification time. A failed ASSERT returns only from this helper, and the
  // test goes on.
  const utimbuf times{static_cast<time_t>(secondsSince1970), static_cast<time_t>(secondsSince1970)};
  ASSERT_EQ(utime(path.c_str(), &times), 0) << path;
}

std::uint32_t Little(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  // Little-endian value of `width` bytes at `at`, built from the last byte down: bytes 34 12 with
  // width 2 give 0x1234. bytes.at throws when the range runs past the end.
  for (int i = width; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

// "name YYYY-MM-DD hh:mm:ss" for every member of every cabinet of a package
// whose stub is at most 253440 bytes, read from the cabinets' file records.
std::vector<std::string> MemberDates(const std::string& package) {
  std::vector<std::string> dates;
  // Starts after the ten-digit size field and steps by each cabinet's total size, read from header
  // offset 8. It stops once no more than the ten-byte trailer remains.
  for (std::size_t cabinet = kFirstGuess + 10; cabinet + 10 < package.size();
       cabinet += Little(package, cabinet + 8, 4)) {
    if (package.compare(cabinet, 4, "MSCF") != 0) {
      ADD_FAILURE() << "no cabinet at " << cabinet;
      break;
    }
    // Header offset 16 holds where the file records start, and offset 28 holds how many there are.
    std::size_t record = cabinet + Little(package, cabinet + 16, 4);
    for (std::uint32_t n = Little(package, cabinet + 28, 2); n > 0; --n) {
      // Each record has an MS-DOS date at offset 10, a time at 12, and a zero-terminated name from
      // offset 16.
      const std::uint32_t date = Little(package, record + 10, 2), time = Little(package, record + 12, 2);
      const std::size_t nameEnd = package.find('\0', record + 16);
      char text[32];
      // Year is 1980 plus the top seven bits, month bits 5-8, day bits 0-4; hours are bits 11-15,
      // minutes bits 5-10, seconds twice bits 0-4. For 2001-02-03 04:05:06 the date is
      // 21<<9|2<<5|3 = 10819 and the time is 4<<11|5<<5|3 = 8355.
      std::snprintf(text, sizeof text, " %04u-%02u-%02u %02u:%02u:%02u", 1980 + (date >> 9), (date >> 5) & 15,
                    date & 31, time >> 11, (time >> 5) & 63, (time & 31) * 2);
      dates.push_back(package.substr(record + 16, nameEnd - record - 16) + text);
      // The next record starts right after the name's terminating zero.
      record = nameEnd + 1;
    }
  }
  return dates;
}

// A project with a payload file, a licence text, the uninstaller and the
// default language file and bitmaps (which qzpack makes from bytes), every
// file given the modification time `fileTime`.
void WriteDatedProject(const fs::path& dir, std::int64_t fileTime) {
  WriteFile(dir / "project" / "setup.ini",
            "[Setup]\r\nAppName=Dated\r\nDisableUpdate=0\r\nUninstall=1\r\n[Files]\r\n"
            "0=<InstallDir>\\app.exe?bin\\app.exe?Overwrite?Yes\r\n");
  WriteFile(dir / "project" / "bin" / "app.exe", kApp);
  WriteFile(dir / "project" / "L(Default).rtf", "{\\rtf licence}");
  WriteFile(dir / "stub.exe", Stub(4096));
  WriteFile(dir / "Uninstall.exe", "MZ uninstaller");
  // The stub is not dated because it never becomes a cabinet member.
  for (const fs::path& file : {dir / "project" / "setup.ini", dir / "project" / "bin" / "app.exe",
                               dir / "project" / "L(Default).rtf", dir / "Uninstall.exe"}) {
    SetModificationTime(file, fileTime);
  }
}

RunResult BuildDated(const fs::path& dir, const fs::path& output) {
  // --uninstaller adds Uninstall.exe, which appears among the expected members below.
  return RunQzpack({"build", (dir / "project").string(), "-o", output.string(), "--stub", (dir / "stub.exe").string(),
                    "--uninstaller", (dir / "Uninstall.exe").string()});
}

constexpr std::int64_t k2001 = 981173106;  // 2001-02-03 04:05:06 UTC

TEST(QzpackBuild, DatesEveryCabinetMemberFromSourceDateEpochElseFromTheFiles) {
  struct Case {
    const char* what;
    const char* sourceDateEpoch;
    const char* timeZone;
    std::string expected;
  };
  // 1700000000 is 2023-11-14 22:13:20 UTC, and the Tokyo zone must not shift it.
  const std::vector<Case> cases = {
      {"SOURCE_DATE_EPOCH, as UTC, whatever the files' times and the zone", "1700000000", "Asia/Tokyo",
       "2023-11-14 22:13:20"},
      {"an empty SOURCE_DATE_EPOCH counts as not set", "", "UTC", "2001-02-03 04:05:06"},
      {"the files' own times, for what qzpack makes the setup.ini's", nullptr, "UTC", "2001-02-03 04:05:06"},
      {"the files' times as UTC in any zone", nullptr, "Asia/Tokyo", "2001-02-03 04:05:06"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedEnv epoch("SOURCE_DATE_EPOCH", c.sourceDateEpoch);
    // Both variables are restored at the end of each iteration, in reverse order of setting.
    const ScopedEnv zone("TZ", c.timeZone);
    TempDir dir;
    WriteDatedProject(dir.path(), k2001);
    const RunResult run = BuildDated(dir.path(), dir / "setup.exe");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> dates = MemberDates(ReadFile(dir / "setup.exe"));
    std::vector<std::string> expected;
    for (const char* name : {"setup.ini", "English.lng", "L(Default).rtf", "qzwizard.bmp", "qzheader.bmp",
                             "app.exe", "Uninstall.exe"}) {
      expected.push_back(std::string(name) + " " + c.expected);
    }
    // Sorted copies, because the check is which member carries which time, not the members' order
    // across cabinets.
    std::vector<std::string> sorted = dates, sortedExpected = expected;
    std::sort(sorted.begin(), sorted.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(sorted, sortedExpected);
  }
}

TEST(QzpackBuild, TwoBuildsWithSourceDateEpochGiveTheSameBytes) {
  const ScopedEnv epoch("SOURCE_DATE_EPOCH", "1700000000");
  TempDir dir;
  // The same project in two folders of different depth, its files written
  // in another order and with other times, built into other folders in
  // other time zones.
  const fs::path first = dir / "first", second = dir / "second" / "checkout" / "again";
  WriteDatedProject(first, k2001);
  // Written before the rest, so the second project's files are created in another order.
  WriteFile(second / "project" / "L(Default).rtf", "{\\rtf licence}");
  // 400 days and 3 seconds later than the first project's files, which SOURCE_DATE_EPOCH must
  // override.
  WriteDatedProject(second, k2001 + 86400 * 400 + 3);
  fs::create_directories(dir / "out-1");
  fs::create_directories(dir / "elsewhere");
  // Declared outside the two blocks so that each block can hold its own TZ only for its build.
  RunResult run;
  {
    const ScopedEnv zone("TZ", "UTC");
    run = BuildDated(first, dir / "out-1" / "setup.exe");
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  {
    const ScopedEnv zone("TZ", "America/New_York");
    run = BuildDated(second, dir / "elsewhere" / "renamed.exe");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  }
  const std::string one = ReadFile(dir / "out-1" / "setup.exe"), two = ReadFile(dir / "elsewhere" / "renamed.exe");
  // ASSERT the sizes first, since three-iterator mismatch reads `two` for as many bytes as `one`
  // has.
  ASSERT_EQ(one.size(), two.size());
  const auto differ = std::mismatch(one.begin(), one.end(), two.begin());
  EXPECT_TRUE(differ.first == one.end()) << "the builds differ first at byte " << (differ.first - one.begin());
}

TEST(QzpackBuild, RefusesASourceDateEpochThatIsNoDateOfACabinet) {
  struct Case {
    const char* value;
    std::string message;
  };
  // 315532799 is 1979-12-31 23:59:59 UTC, one second before 1980; 4354819200 is 2108-01-01
  // 00:00:00 UTC, one second after 2107 ends. The first four values are not plain digits.
  const std::vector<Case> cases = {
      {"yesterday", "is not a number of seconds since 1970-01-01 UTC"},
      {"-1", "is not a number of seconds since 1970-01-01 UTC"},
      {"1.7e9", "is not a number of seconds since 1970-01-01 UTC"},
      {" 1700000000", "is not a number of seconds since 1970-01-01 UTC"},
      {"315532799", "lies outside 1980-2107"},
      {"4354819200", "lies outside 1980-2107"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const ScopedEnv epoch("SOURCE_DATE_EPOCH", c.value);
    TempDir dir;
    WriteDatedProject(dir.path(), k2001);
    fs::create_directories(dir / "out");
    const RunResult run = BuildDated(dir.path(), dir / "out" / "setup.exe");
    // Exit code 1 here, while a bad job count below gives 2.
    EXPECT_EQ(run.exitCode, 1);
    // The value is quoted exactly as set, so the leading blank of " 1700000000" must appear in the
    // message.
    EXPECT_NE(run.err.find("SOURCE_DATE_EPOCH=\"" + std::string(c.value) + "\" " + c.message), std::string::npos)
        << run.err;
    EXPECT_TRUE(fs::is_empty(dir / "out")) << "nothing is written";
  }
}

// Many [Files] lines of very different sizes, largest first, so that with
// several workers the cabinets are finished out of [Files] order.
void WriteManyFilesProject(const fs::path& folder) {
  std::string ini = "[Setup]\r\nAppName=Many\r\nAppVersion=1.0\r\n\r\n[Files]\r\n";
  for (int i = 0; i < 24; ++i) {
    const std::string name = "f" + std::to_string(i) + ".bin";
    ini += std::to_string(i) + "=<InstallDir>\\" + name + "?" + name + "?Overwrite?Yes\r\n";
    // Every third file (i = 0, 3, ..., 21) holds 400000 - 15000 i pseudo-random bytes, from 400000
    // down to 85000. The others hold i * 37 copies of one letter, e.g. 37 'b' for i = 1.
    WriteFile(folder / name, i % 3 == 0 ? Binary(400000 - i * 15000) : std::string(i * 37, static_cast<char>('a' + i)));
  }
  WriteFile(folder / "setup.ini", ini);
}

TEST(QzpackBuild, GivesTheSameBytesWhateverTheNumberOfJobs) {
  TempDir dir;
  WriteManyFilesProject(dir / "project");
  WriteFile(dir / "stub.exe", Stub(4096));
  // Builds with the extra options and returns the package read back. A failed build is only
  // reported, and the test carries on with whatever ReadFile returns.
  auto build = [&](const std::string& output, std::vector<std::string> extra) {
    std::vector<std::string> args = {"build", (dir / "project").string(), "-o", (dir / output).string(),
                                     "--stub", (dir / "stub.exe").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult run = RunQzpack(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadFile(dir / output);
  };
  // QZPACK_JOBS is unset for the baseline, so only --jobs 1 sets its job count.
  const ScopedEnv noJobs("QZPACK_JOBS", nullptr);
  const std::string one = build("one.exe", {"--jobs", "1"});
  ASSERT_FALSE(one.empty());
  struct Case {
    const char* what;
    const char* environment;
    std::vector<std::string> options;
  };
  // 64 exceeds the 24 payload cabinets. An empty option list leaves the count to the default, or
  // to QZPACK_JOBS where a row sets it.
  const std::vector<Case> cases = {
      {"two jobs", nullptr, {"--jobs", "2"}},
      {"more jobs than cabinets", nullptr, {"--jobs", "64"}},
      {"one per core", nullptr, {}},
      {"QZPACK_JOBS", "5", {}},
      {"--jobs before QZPACK_JOBS", "1", {"--jobs", "7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedEnv jobs("QZPACK_JOBS", c.environment);
    // Each row writes over the same many.exe.
    const std::string many = build("many.exe", c.options);
    ASSERT_EQ(many.size(), one.size());
    const auto differ = std::mismatch(one.begin(), one.end(), many.begin());
    EXPECT_TRUE(differ.first == one.end()) << "the builds differ first at byte " << (differ.first - one.begin());
  }
  // And the cabinets stand in [Files] order: the trailer's cabinets hold
  // f0.bin ... f23.bin one after the other.
  const std::size_t supportSize = std::stoul(TenAt(one, kFirstGuess));
  std::size_t offset = kFirstGuess + 10 + supportSize;
  const std::string ini = OpenCabinet(one.substr(kFirstGuess + 10, supportSize)).files.at("setup.ini");
  for (int i = 0; i < 24; ++i) {
    SCOPED_TRACE("[Files] " + std::to_string(i));
    // Prefix "i=" matches only key i: "1=" is no prefix of "10=", and no [Setup] line starts with
    // a digit.
    const std::size_t size = std::stoul(Field2OfLine(ini, std::to_string(i) + "="));
    const OpenedCabinet cabinet = OpenCabinet(one.substr(offset, size));
    ASSERT_EQ(cabinet.names.size(), 1u);
    EXPECT_EQ(cabinet.files.at(cabinet.names[0]), ReadFile(dir / "project" / ("f" + std::to_string(i) + ".bin")));
    offset += size;
  }
  // Nothing may lie between the cabinet of f23.bin and the trailer.
  EXPECT_EQ(offset + 10, one.size());
}

TEST(QzpackBuild, RefusesAJobCountThatIsNoWholeNumberFromOne) {
  struct Case {
    const char* option;       // --jobs VALUE, or nullptr for none
    const char* environment;  // QZPACK_JOBS
  };
  const std::vector<Case> cases = {
      {"0", nullptr}, {"-2", nullptr}, {"two", nullptr}, {"3x", nullptr}, {"", nullptr}, {"99999999999", nullptr},
      {nullptr, "0"}, {nullptr, "many"}, {nullptr, " 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option ? "--jobs " : "QZPACK_JOBS=") + (c.option ? c.option : c.environment));
    // nullptr unsets QZPACK_JOBS, so the --jobs rows see no job count from the environment.
    const ScopedEnv jobs("QZPACK_JOBS", c.environment);
    TempDir dir;
    WriteProject(dir / "project");
    WriteFile(dir / "stub.exe", Stub(4096));
    std::vector<std::string> args = {"build", (dir / "project").string(), "-o", (dir / "setup.exe").string(),
                                     "--stub", (dir / "stub.exe").string()};
    if (c.option) args.insert(args.end(), {"--jobs", c.option});
    const RunResult run = RunQzpack(args);
    // A bad job count is a usage error with exit code 2, named by the allowed range.
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("whole number from 1 to 1024"), std::string::npos) << run.err;
    // The output would land directly in dir beside other files, so the test checks for setup.exe
    // itself rather than for an empty folder.
    EXPECT_FALSE(fs::exists(dir / "setup.exe"));
  }
}

}  // namespace
}  // namespace qzpack::test
