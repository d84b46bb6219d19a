// The uninstaller that qzpack adds to a package with [Setup] Uninstall=1.
#include <gtest/gtest.h>

#include <sstream>

#include "PackTestSupport.h"

namespace qzpack::test {
namespace {

namespace fs = std::filesystem;

// Offset of the ten-digit size of the support cabinet; that cabinet starts ten bytes further on,
// and the payload cabinets follow it.
constexpr std::size_t kFirstGuess = 253440;
// Starts with "MZ" and is 19 + 3000 = 3019 bytes, so its contents tell it apart from every other
// file of a build.
const std::string kUninstaller = "MZ the uninstaller " + std::string(3000, 'u');

// run is always filled; the other fields only when the build succeeded.
struct Built {
  RunResult run;
  std::string setupIni;                  // as packed
  std::vector<std::string> cabinetFiles;  // each payload cabinet's file name, in order
  // The contents of each cabinet's first file, at the same index as its name in cabinetFiles.
  std::vector<std::string> cabinetBytes;
};

// Builds the project's setup.ini with one payload file; the uninstaller
// lies beside qzpack's stub or is named with --uninstaller.
Built Build(const TempDir& dir, const std::string& setup, bool nameIt = true) {
  WriteFile(dir / "project" / "setup.ini", setup);
  WriteFile(dir / "project" / "app.exe", "the application");
  WriteFile(dir / "project" / "own.exe", "the author's own uninstaller");
  WriteFile(dir / "stub.exe", "MZ stub");
  // The uninstaller lies at bin/Uninstall.exe in every build, but with nameIt false no
  // --uninstaller points to it.
  WriteFile(dir / "bin" / "Uninstall.exe", kUninstaller);
  std::vector<std::string> args = {"build", (dir / "project").string(), "-o", (dir / "setup.exe").string(),
                                   "--stub", (dir / "stub.exe").string()};
  if (nameIt) args.insert(args.end(), {"--uninstaller", (dir / "bin" / "Uninstall.exe").string()});
  Built built;
  built.run = RunQzpack(args);
  // A failed build comes back with an empty ini and empty cabinet lists, so callers check run
  // first.
  if (built.run.exitCode != 0) return built;
  const std::string package = ReadFile(dir / "setup.exe");
  std::size_t at = kFirstGuess + 10;
  // The ten characters at kFirstGuess, parsed as a decimal size.
  const std::size_t supportSize = std::stoul(TenAt(package, kFirstGuess));
  // .at throws std::out_of_range if the support cabinet holds no setup.ini, which fails the test.
  built.setupIni = OpenCabinet(package.substr(at, supportSize)).files.at("setup.ini");
  at += supportSize;
  // Each [Files] line's field 2 is its cabinet's size, in key order.
  std::istringstream lines(built.setupIni);
  for (std::string line; std::getline(lines, line);) {
    // Section headers, [Setup] lines and blank lines are skipped; a kept line still ends in the
    // '\r' of CRLF, which stoul never reaches.
    if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
    const std::size_t first = line.find('?');
    if (first == std::string::npos) continue;
    // stoul stops at the next '?', so a field "123?..." gives 123.
    const std::size_t size = std::stoul(line.substr(first + 1));
    const OpenedCabinet cabinet = OpenCabinet(package.substr(at, size));
    // Only the first file of each cabinet is taken.
    built.cabinetFiles.push_back(cabinet.names.at(0));
    built.cabinetBytes.push_back(cabinet.files.at(cabinet.names.at(0)));
    at += size;
  }
  return built;
}

TEST(QzpackUninstaller, AddedAsTheLastFilesLineAndCounted) {
  TempDir dir;
  const Built built =
      Build(dir, "[Setup]\r\nAppName=Demo\r\nUninstall=1\r\n[Files]\r\n0=<InstallDir>\\app.exe?app.exe?Skip?No\r\n");
  ASSERT_EQ(built.run.exitCode, 0) << built.run.err;
  EXPECT_NE(built.run.out.find("the uninstaller among them"), std::string::npos) << built.run.out;
  EXPECT_NE(built.setupIni.find("1=<InstallDir>\\Uninstall.exe?"), std::string::npos) << built.setupIni;
  EXPECT_NE(built.setupIni.find("?Overwrite?Yes\r\n"), std::string::npos) << built.setupIni;
  EXPECT_NE(built.setupIni.find("FilesCount=2\r\n"), std::string::npos) << built.setupIni;
  // 15 is the length of "the application", so the expected total is 15 + 3019 = 3034.
  EXPECT_NE(built.setupIni.find("FilesSize=" + std::to_string(15 + kUninstaller.size()) + "\r\n"), std::string::npos)
      << built.setupIni;
  EXPECT_EQ(built.cabinetFiles, (std::vector<std::string>{"app.exe", "Uninstall.exe"}));
  ASSERT_EQ(built.cabinetBytes.size(), 2u);
  EXPECT_EQ(built.cabinetBytes[1], kUninstaller);

  const RunResult inspect = RunQzpack({"inspect", (dir / "setup.exe").string()});
  EXPECT_EQ(inspect.exitCode, 0) << inspect.out << inspect.err;
  EXPECT_NE(inspect.out.find("file 1: <InstallDir>\\Uninstall.exe"), std::string::npos) << inspect.out;
  EXPECT_NE(inspect.out.find("holds Uninstall.exe (" + std::to_string(kUninstaller.size()) + " bytes)"),
            std::string::npos)
      << inspect.out;
}

TEST(QzpackUninstaller, CountsTheAuthorsOwnFigures) {
  TempDir dir;
  const Built built = Build(dir, "[Setup]\r\nUninstall=1\r\nFilesCount=1\r\nFilesSize=100\r\n[Files]\r\n"
                                 "0=<InstallDir>\\app.exe?app.exe?Skip?No\r\n");
  ASSERT_EQ(built.run.exitCode, 0) << built.run.err;
  // The author's figures are raised by one file and by the uninstaller's size, not recounted:
  // FilesCount 1 becomes 2, FilesSize 100 becomes 3119.
  EXPECT_NE(built.setupIni.find("FilesCount=2\r\n"), std::string::npos) << built.setupIni;
  EXPECT_NE(built.setupIni.find("FilesSize=" + std::to_string(100 + kUninstaller.size()) + "\r\n"), std::string::npos)
      << built.setupIni;
  EXPECT_EQ(built.cabinetFiles, (std::vector<std::string>{"app.exe", "Uninstall.exe"}));
}

TEST(QzpackUninstaller, NotAddedWithoutUninstallOrWhenTheProjectShipsItsOwn) {
  // The third project names its own uninstaller in other letter case and with a trailing space,
  // and this still counts as shipping one.
  for (const char* setup :
       {"[Setup]\r\nUninstall=0\r\n[Files]\r\n0=<InstallDir>\\app.exe?app.exe?Skip?No\r\n",
        "[Setup]\r\n[Files]\r\n0=<InstallDir>\\app.exe?app.exe?Skip?No\r\n",
        "[Setup]\r\nUninstall=1\r\n[Files]\r\n0=<InstallDir>\\app.exe?app.exe?Skip?No\r\n"
        "1=<installdir>\\UNINSTALL.EXE ?own.exe?Overwrite?Yes\r\n"}) {
    TempDir dir;
    // Nothing names an uninstaller, and each of these builds must still succeed.
    const Built built = Build(dir, setup, false);  // none beside qzpack either
    ASSERT_EQ(built.run.exitCode, 0) << setup << built.run.err;
    EXPECT_EQ(built.setupIni.find("<InstallDir>\\Uninstall.exe"), std::string::npos) << built.setupIni;
    EXPECT_EQ(built.run.out.find("uninstaller"), std::string::npos) << built.run.out;
    // Comparing contents catches the uninstaller even under another name.
    for (const std::string& bytes : built.cabinetBytes) EXPECT_NE(bytes, kUninstaller) << setup;
  }
}

TEST(QzpackUninstaller, AMissingUninstallerOrATakenNumberIsRefused) {
  TempDir dir;
  WriteFile(dir / "project" / "setup.ini", "[Setup]\r\nUninstall=1\r\n[Files]\r\n0=<InstallDir>\\app.exe?app.exe?Skip?No\r\n");
  WriteFile(dir / "project" / "app.exe", "x");
  WriteFile(dir / "stub.exe", "MZ stub");
  RunResult run = RunQzpack({"build", (dir / "project").string(), "-o", (dir / "setup.exe").string(), "--stub",
                             (dir / "stub.exe").string(), "--uninstaller", (dir / "missing.exe").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Uninstall=1 needs the uninstaller"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("missing.exe"), std::string::npos) << run.err;
  // A refused build leaves no package behind.
  EXPECT_FALSE(fs::exists(dir / "setup.exe"));

  // The same directory again; Build rewrites the project and names the uninstaller that exists,
  // while FilesCount=1 is given with two [Files] lines.
  const Built built = Build(dir, "[Setup]\r\nUninstall=1\r\nFilesCount=1\r\n[Files]\r\n"
                                 "0=<InstallDir>\\app.exe?app.exe?Skip?No\r\n1=<InstallDir>\\x.txt?app.exe?Skip?No\r\n");
  EXPECT_EQ(built.run.exitCode, 1);
  EXPECT_NE(built.run.err.find("[Files] 1 lies beyond FilesCount"), std::string::npos) << built.run.err;
}

}  // namespace
}  // namespace qzpack::test
