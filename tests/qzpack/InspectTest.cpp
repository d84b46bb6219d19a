// qzpack inspect on a good package and on damaged copies of it.
#include <gtest/gtest.h>

#include <functional>

#include "Cabinet.h"
#include "PackTestSupport.h"

namespace qzpack::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFirstGuess = 253440;

// Builds a two-file package with a stub of `stubSize` bytes.
std::string BuildPackage(const TempDir& dir, std::size_t stubSize) {
  WriteFile(dir / "project" / "setup.ini",
            "[Setup]\r\nAppName=Inspect me\r\n[Files]\r\n"
            "0=<InstallDir>\\one.txt?one.txt?Overwrite?Yes\r\n"
            "1=<InstallDir>\\sub\\two.bin?two.bin?Skip?No\r\n");
  WriteFile(dir / "project" / "one.txt", std::string(5000, 'x'));
  std::string two(3000, '\0');
  for (std::size_t i = 0; i < two.size(); ++i) two[i] = static_cast<char>(i * 7919 % 256);
  WriteFile(dir / "project" / "two.bin", two);
  WriteFile(dir / "stub.exe", std::string(stubSize, 'S'));
  const RunResult run = RunQzpack({"build", (dir / "project").string(), "-o", (dir / "setup.exe").string(),
                                   "--stub", (dir / "stub.exe").string()});
  if (run.exitCode != 0) ADD_FAILURE() << run.err;
  return ReadFile(dir / "setup.exe");
}

TEST(QzpackInspect, ListsAGoodPackage) {
  TempDir dir;
  const std::string package = BuildPackage(dir, 4096);
  const RunResult run = RunQzpack({"inspect", (dir / "setup.exe").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const std::string expected :
       {"stub size: 253440", "size field: at 253440 (first guess)", "setup.ini", "English.lng", "qzwizard.bmp",
        "file 0: <InstallDir>\\one.txt", "holds one.txt (5000 bytes)", "file 1: <InstallDir>\\sub\\two.bin",
        "holds two.bin (3000 bytes)", "package is consistent"}) {
    EXPECT_NE(run.out.find(expected), std::string::npos) << "missing \"" << expected << "\" in\n" << run.out;
  }
  EXPECT_NE(run.out.find("support cabinet: " + std::to_string(std::stoul(package.substr(kFirstGuess, 10))) +
                         " bytes at 253450"),
            std::string::npos)
      << run.out;
}

TEST(QzpackInspect, RejectsDamagedPackages) {
  struct Case {
    const char* what;
    std::size_t stubSize;
    std::function<void(std::string&)> damage;
    std::string message;  // in the problems reported, when not empty
  };
  const std::vector<Case> cases = {
      {"cut short", 4096, [](std::string& p) { p.resize(p.size() - 5); },
       "the cabinet of [Files] 1 runs past the end of the package"},
      {"cut inside the support cabinet", 4096, [](std::string& p) { p.resize(kFirstGuess + 200); }, ""},
      {"one byte too many before the trailer", 4096, [](std::string& p) { p.insert(p.size() - 10, "!"); }, ""},
      {"trailer garbled, size field found through it", 300000,
       [](std::string& p) { p.replace(p.size() - 10, 10, "00003x0000"); }, ""},
      {"trailer garbled, size field at the first guess", 4096,
       [](std::string& p) { p.replace(p.size() - 10, 10, "garbage!!!"); }, "the trailer is not a number"},
      {"trailer naming another offset, size field at the first guess", 4096,
       [](std::string& p) { p.replace(p.size() - 10, 10, "0000001234"); },
       "the trailer says 1234 but the size field stands at 253440"},
      {"trailer pointing elsewhere", 300000, [](std::string& p) { p.replace(p.size() - 10, 10, "0000299990"); }, ""},
      {"last payload cabinet's data overwritten", 4096,
       [](std::string& p) { p.replace(p.size() - 60, 40, std::string(40, '\x55')); }, ""},
      {"nothing appended to the stub", 300000, [](std::string& p) { p.resize(300000); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string package = BuildPackage(dir, c.stubSize);
    c.damage(package);
    WriteFile(dir / "damaged.exe", package);
    const RunResult run = RunQzpack({"inspect", (dir / "damaged.exe").string()});
    EXPECT_NE(run.exitCode, 0) << run.out;
    EXPECT_NE(run.err.find("damaged.exe"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << "\"" << c.message << "\" not in: " << run.err;
  }
}

// A package whose support files were made by hand (qzpack would refuse to
// build them): stub, size field, support cabinet, trailer.
std::string HandMadePackage(const TempDir& dir, const std::string& setupIni, const std::string& language) {
  const fs::path cabinet = dir / "support.cab";
  const std::int64_t date = 1700000000;
  WriteCabinet({{"setup.ini", {}, setupIni, date}, {"English.lng", {}, language, date},
                {"qzwizard.bmp", {}, "BM", date}, {"qzheader.bmp", {}, "BM", date}},
               cabinet);
  const std::string support = ReadFile(cabinet);
  const std::string size = std::to_string(support.size());
  return std::string(kFirstGuess, 'S') + std::string(10 - size.size(), '0') + size + support + "0000253440";
}

TEST(QzpackInspect, ReadsSetupIniAndLanguageFilesAsTheSetupProgramDoes) {
  struct Case {
    const char* what;
    std::string setupIni;
    std::string language;
    int exitCode;
    std::string message;
  };
  const std::string language = "[Info]\r\nid=1033\r\n";
  const std::vector<Case> cases = {
      {"consistent", "[Setup]\r\nDisableUpdate=0\r\n", language, 0, ""},
      {"[Files] keys split over two sections",
       "[Setup]\r\nDisableUpdate=0\r\nFilesCount=0\r\n[Files]\r\n[Setup]\r\nFilesCount=3\r\n", language, 1,
       "setup.ini line 6: the key FilesCount is in a second [Setup] section"},
      {"a byte-order mark before a language file", "[Setup]\r\nDisableUpdate=0\r\n", "\xEF\xBB\xBF" + language, 1,
       "English.lng line 1: the file begins with a UTF-8 byte-order mark"},
      {"a warning only", "[Setup]\r\nAppName=x\r\n", language, 0,
       "warning: " + std::string("X") + ": setup.ini line 1: [Setup] has no DisableUpdate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "setup.exe", HandMadePackage(dir, c.setupIni, c.language));
    const RunResult run = RunQzpack({"inspect", (dir / "setup.exe").string()});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    std::string message = c.message;
    if (const std::size_t at = message.find("X: "); at != std::string::npos)
      message.replace(at, 1, (dir / "setup.exe").string());
    EXPECT_NE(run.err.find(message), std::string::npos) << "\"" << message << "\" not in: " << run.err;
  }
}

}  // namespace
}  // namespace qzpack::test
