// qzpack inspect on a good package and on damaged copies of it.
#include <gtest/gtest.h>

#include <functional>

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
  };
  const std::vector<Case> cases = {
      {"cut short", 4096, [](std::string& p) { p.resize(p.size() - 5); }},
      {"cut inside the support cabinet", 4096, [](std::string& p) { p.resize(kFirstGuess + 200); }},
      {"one byte too many before the trailer", 4096, [](std::string& p) { p.insert(p.size() - 10, "!"); }},
      {"trailer garbled, size field found through it", 300000,
       [](std::string& p) { p.replace(p.size() - 10, 10, "00003x0000"); }},
      {"trailer garbled, size field at the first guess", 4096,
       [](std::string& p) { p.replace(p.size() - 10, 10, "garbage!!!"); }},
      {"trailer pointing elsewhere", 300000, [](std::string& p) { p.replace(p.size() - 10, 10, "0000299990"); }},
      {"last payload cabinet's data overwritten", 4096,
       [](std::string& p) { p.replace(p.size() - 60, 40, std::string(40, '\x55')); }},
      {"nothing appended to the stub", 300000, [](std::string& p) { p.resize(300000); }},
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
  }
}

}  // namespace
}  // namespace qzpack::test
