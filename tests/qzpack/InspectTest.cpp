// qzpack inspect on a good package and on damaged copies of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Cabinet.h"
#include "PackTestSupport.h"

namespace qzpack::test {
namespace {

namespace fs = std::filesystem;

// The offset where inspect first looks for the ten-digit size field. A 4096-byte stub is reported
// as "stub size: 253440", so a stub shorter than this leaves the size field here, with the support
// cabinet following at 253450.
constexpr std::size_t kFirstGuess = 253440;

// Builds a two-file package with a stub of `stubSize` bytes.
std::string BuildPackage(const TempDir& dir, std::size_t stubSize) {
  WriteFile(dir / "project" / "setup.ini",
            "[Setup]\r\nAppName=Inspect me\r\n[Files]\r\n"
            "0=<InstallDir>\\one.txt?one.txt?Overwrite?Yes\r\n"
            "1=<InstallDir>\\sub\\two.bin?two.bin?Skip?No\r\n");
  WriteFile(dir / "project" / "one.txt", std::string(5000, 'x'));
  std::string two(3000, '\0');
  // i * 7919 % 256 spreads the bytes over many values, so two.bin is not one repeated byte.
  for (std::size_t i = 0; i < two.size(); ++i) two[i] = static_cast<char>(i * 7919 % 256);
  WriteFile(dir / "project" / "two.bin", two);
  WriteFile(dir / "stub.exe", std::string(stubSize, 'S'));
  const RunResult run = RunQzpack({"build", (dir / "project").string(), "-o", (dir / "setup.exe").string(),
                                   "--stub", (dir / "stub.exe").string()});
  // A failed build is recorded without stopping the test, so the remaining cases still run.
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
  // The size field is ten decimal digits at kFirstGuess; its number is the support cabinet's
  // length. For example, "0000012345" reads as 12345 bytes, at 253440 + 10 = 253450.
  EXPECT_NE(run.out.find("support cabinet: " + std::to_string(std::stoul(package.substr(kFirstGuess, 10))) +
                         " bytes at 253450"),
            std::string::npos)
      << run.out;
}

// Each case damages a freshly built package. inspect must then fail and name the file on standard
// error. An empty message always matches, because find("") returns 0.
TEST(QzpackInspect, RejectsDamagedPackages) {
  struct Case {
    const char* what;
    std::size_t stubSize;
    std::function<void(std::string&)> damage;
    std::string message;  // in the problems reported, when not empty
  };
  // The last ten bytes are the trailer. Stubs of 300000 bytes push the size field past the first
  // guess, so only the trailer can lead to it. Offset 8 of a cabinet header is its total length,
  // so flipping that byte's low bit changes the stated length by one; rfind finds the last
  // cabinet, that of [Files] 1.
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
      // The setup program reads each payload cabinet's header at start-up.
      {"a payload cabinet's length field changed", 4096,
       [](std::string& p) { p[p.rfind("MSCF") + 8] ^= 1; },
       "the cabinet of [Files] 1 does not begin with a cabinet header of its size"},
  };
  for (const Case& c : cases) {
    // Each case builds into its own temporary folder, so one damaged package never feeds the next
    // case.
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
  // The support cabinet is written directly, bypassing qzpack's build checks; the fixed date keeps
  // its bytes the same from run to run.
  const fs::path cabinet = dir / "support.cab";
  const std::int64_t date = 1700000000;
  WriteCabinet({{"setup.ini", {}, setupIni, date}, {"English.lng", {}, language, date},
                {"qzwizard.bmp", {}, "BM", date}, {"qzheader.bmp", {}, "BM", date}},
               cabinet);
  const std::string support = ReadFile(cabinet);
  const std::string size = std::to_string(support.size());
  // Layout: 253440 stub bytes, the cabinet length padded to ten digits (987 becomes "0000000987"),
  // the cabinet, and a trailer naming the size field's offset.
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
    // Warnings start with the package's path. Only the 'X' is replaced by it, keeping the ": "
    // after it, because the path is known only once the temporary folder exists.
    if (const std::size_t at = message.find("X: "); at != std::string::npos)
      message.replace(at, 1, (dir / "setup.exe").string());
    EXPECT_NE(run.err.find(message), std::string::npos) << "\"" << message << "\" not in: " << run.err;
  }
}

// Every case must exit 1, print "package is NOT consistent", and report its message right after
// "path: " on standard error.
TEST(QzpackInspect, SaysInPlainWordsWhenAFileIsNoPackage) {
  struct Case {
    const char* what;
    std::function<std::string(const TempDir&)> file;
    std::string message;
  };
  // A minimal PE start: "MZ", zeros up to offset 0x3C, the 32-bit little-endian value 0x40 there,
  // and "PE\0\0" at 0x40. That makes 68 bytes, hence 4096 + 68 = 4164 and 300000 + 68 = 300068 in
  // the messages.
  const std::string pe = "MZ" + std::string(0x3A, '\0') + std::string("\x40\0\0\0PE\0\0", 8);
  const std::vector<Case> cases = {
      {"an empty file", [](const TempDir&) { return std::string(); },
       "this is not a setup program: the file is empty"},
      {"a text file", [](const TempDir&) { return std::string("Just a few words.\n"); },
       "this is not a setup program, nor any Windows program (it does not begin with \"MZ\"): 18 bytes, too short "
       "to carry a package, which starts at offset 253440 or later"},
      {"a long data file", [](const TempDir&) { return std::string(300000, 'd'); },
       "this is not a setup program, nor any Windows program (it does not begin with \"MZ\"): 300000 bytes, with no "
       "package appended: no size field at offset 253440, no trailer in the last ten bytes"},
      {"a small Windows program", [&pe](const TempDir&) { return pe + std::string(4096, '\0'); },
       "this is not a setup program: a Windows program of 4164 bytes, too short to carry a package"},
      {"a large Windows program", [&pe](const TempDir&) { return pe + std::string(300000, '\0'); },
       "this is not a setup program: a Windows program of 300068 bytes, with no package appended"},
      {"a package cut inside its support cabinet",
       [](const TempDir& dir) { return BuildPackage(dir, 4096).substr(0, kFirstGuess + 300); },
       "the package is cut short or damaged: the support cabinet ("},
      {"a package cut inside its last payload cabinet",
       [](const TempDir& dir) {
         const std::string package = BuildPackage(dir, 4096);
         return package.substr(0, package.size() - 30);
       },
       "the package is cut short or damaged: the cabinet of [Files] 1 runs past the end of the package"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder per case, because two cases build a whole package in it.
    TempDir dir;
    WriteFile(dir / "checked.exe", c.file(dir));
    const RunResult run = RunQzpack({"inspect", (dir / "checked.exe").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("package is NOT consistent"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find((dir / "checked.exe").string() + ": " + c.message), std::string::npos)
        << "\"" << c.message << "\" not in: " << run.err;
  }
}

// Builds a project whose setup.ini holds `setup` in [Setup] and the lines
// of `lines` (section, value) under their sections, numbered per section;
// returns inspect's listing.
std::string InspectProject(const std::string& setup, const std::vector<std::pair<std::string, std::string>>& lines) {
  TempDir dir;
  // AppName and DisableUpdate are always present, so the build's checks pass and only the lines
  // under test differ.
  std::string ini = "[Setup]\r\nAppName=Described\r\nDisableUpdate=0\r\n" + setup;
  // Sections keep the order in which they first appear in lines.
  std::vector<std::string> sections;
  for (const auto& line : lines)
    if (std::find(sections.begin(), sections.end(), line.first) == sections.end()) sections.push_back(line.first);
  for (const std::string& section : sections) {
    ini += "[" + section + "]\r\n";
    // Keys are numbered from 0 within each section, so the third Shortcuts entry becomes key 2 and
    // matches "[Shortcuts] 2" in the expected listing.
    int key = 0;
    for (const auto& [name, value] : lines)
      if (name == section) ini += std::to_string(key++) + "=" + value + "\r\n";
  }
  WriteFile(dir / "project" / "setup.ini", ini);
  WriteFile(dir / "project" / "English.lng", AssetBytes("English.lng"));
  // A second language file, a copy of the English asset, puts two languages in the package.
  WriteFile(dir / "project" / "Deutsch.lng", AssetBytes("English.lng"));
  WriteFile(dir / "stub.exe", std::string(4096, 'S'));
  WriteFile(dir / "Uninstall.exe", "MZ uninstaller");
  const RunResult build = RunQzpack({"build", (dir / "project").string(), "-o", (dir / "setup.exe").string(), "--stub",
                                     (dir / "stub.exe").string(), "--uninstaller", (dir / "Uninstall.exe").string()});
  EXPECT_EQ(build.exitCode, 0) << build.err;
  const RunResult run = RunQzpack({"inspect", (dir / "setup.exe").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return run.out;
}

TEST(QzpackInspect, ShowsWhatThePackageDoesAsTheSetupProgramReadsIt) {
  struct Case {
    std::string section;
    std::string value;
    std::string shown;  // the listing's line for it
  };
  // The cases probe how the fields are read. A lowercase window or mode is not recognised
  // ("maximize" is shown as Normal). "HKLM" falls back to HKEY_CURRENT_USER, and an empty icon
  // takes the program itself. Spaces around " Font " and " x64 " are trimmed. Too few or too many
  // fields make a line passed over. A trailing "\n" proves nothing more follows, such as "undone
  // at uninstall".
  const std::vector<Case> cases = {
      {"Shortcuts",
       "<ProgramGroup>\\App.lnk*?<InstallDir>\\app.exe*?Starts it*?/go*?<InstallDir>*?<InstallDir>\\app.ico*?2*?Maximize",
       "shortcut [Shortcuts] 0: <ProgramGroup>\\App.lnk -> <InstallDir>\\app.exe /go, in <InstallDir>, icon "
       "<InstallDir>\\app.ico,2, window Maximize; not made when the user ticks \"Don't create a Start Menu folder\""},
      {"Shortcuts", "<ProgramGroup>\\Seven.lnk*?<InstallDir>\\app.exe*?*?*?*?*?0",
       "shortcut [Shortcuts] 1: passed over by the setup program: 7 fields where the setup program reads 8"},
      {"Shortcuts", "<Desktop>\\App.lnk*?<InstallDir>\\app.exe*?*?*?*?*?x*?maximize",
       "shortcut [Shortcuts] 2: <Desktop>\\App.lnk -> <InstallDir>\\app.exe, window Normal; only when the desktop "
       "box stays ticked"},
      {"Registry", "HKEY_LOCAL_MACHINE*?Software\\A*?Name*?DWORD*?$10*?No*?Yes",
       "registry [Registry] 0: HKEY_LOCAL_MACHINE\\Software\\A: \"Name\" DWORD \"$10\", kept when it exists, removed "
       "at uninstall"},
      {"Registry", "HKLM*?Software\\A*?*?REG_SZ*?v*?Yes*?No",
       "registry [Registry] 1: HKEY_CURRENT_USER (\"HKLM\" is no root name)\\Software\\A: (default) REG_SZ \"v\", "
       "overwritten"},
      {"Registry", "HKEY_CURRENT_USER*?Software\\A*?N*?REG_TEXT*?v*?Yes*?No",
       "registry [Registry] 2: HKEY_CURRENT_USER\\Software\\A: the key only; no value is written, the type "
       "\"REG_TEXT\" is none of"},
      {"Registry", "HKEY_CURRENT_USER*?Software\\A*?N*?REG_SZ*?v",
       "registry [Registry] 3: passed over by the setup program: 5 fields where the setup program reads 7"},
      {"INI", "<InstallDir>\\a.ini*?Options*?Colour*?blue*?No*?Yes",
       "INI value [INI] 0: <InstallDir>\\a.ini [Options] Colour=blue, kept when it exists, removed at uninstall"},
      {"INI", "<InstallDir>\\a.ini*?Options*?Colour*?blue*?No*?Yes*?extra",
       "INI value [INI] 1: passed over by the setup program: 7 fields where the setup program reads 6"},
      {"Extensions", "abc*?<InstallDir>\\app.exe*?ABC document*?<InstallDir>\\abc.ico",
       "association [Extensions] 0: .abc files open with <InstallDir>\\app.exe (\"ABC document\", icon "
       "<InstallDir>\\abc.ico,0)"},
      {"Extensions", "xyz*?<InstallDir>\\app.exe*?XYZ*?*?3",
       "association [Extensions] 1: .xyz files open with <InstallDir>\\app.exe (\"XYZ\", icon "
       "<InstallDir>\\app.exe,3)"},
      {"Environments", "APP_HOME*?<InstallDir>*?Overwrite*?Yes",
       "environment [Environments] 0: sets APP_HOME to \"<InstallDir>\", undone at uninstall"},
      {"Environments", "PATH*?<InstallDir>\\bin*?Append*?No",
       "environment [Environments] 1: appends \"<InstallDir>\\bin\" to PATH\n"},
      {"Environments", "PATH*?x*?append*?No",
       "environment [Environments] 2: passed over by the setup program: the mode \"append\" is none of Remove, "
       "Append, Prepend, Overwrite"},
      {"Others", " Font *?<Fonts>\\a.ttf*?No", "other [Others] 0: Font <Fonts>\\a.ttf, undone at uninstall"},
      {"Others", "Type Library*?<InstallDir>\\a.tlb*?Yes", "other [Others] 1: Type Library <InstallDir>\\a.tlb\n"},
      {"Others", "Sound*?<InstallDir>\\a.wav*?No",
       "other [Others] 2: passed over by the setup program: the kind \"Sound\" is none of"},
      {"Commands", "<InstallDir>\\app.exe*?/init*?Hide*?After Installation*?Yes",
       "command [Commands] 0: After Installation: <InstallDir>\\app.exe /init, window Hide, waits for it\n"},
      {"Commands", "<InstallDir>\\clean.exe*?*?Normal*?Before Uninstallation*?No*? x64 ",
       "command [Commands] 1: Before Uninstallation: <InstallDir>\\clean.exe, window Normal, does not wait, on "
       "64-bit Windows only"},
      {"Commands", "<InstallDir>\\app.exe*?*?Normal*?after installation*?No",
       "command [Commands] 2: passed over by the setup program: the stage \"after installation\" is none of"},
      {"Commands", "<InstallDir>\\app.exe*?*?Normal*?After Installation",
       "command [Commands] 3: passed over by the setup program: 4 fields where the setup program reads 5 or 6"},
      {"Variables", "<Colour>*?HKEY_CURRENT_USER*?Software\\A*?Colour*?STRING*?blue",
       "variable [Variables] 0: <Colour> = HKEY_CURRENT_USER\\Software\\A: \"Colour\" as text, else \"blue\""},
      {"Variables", "<Count>*?HKEY_USERS*?S*?*?DWORD",
       "variable [Variables] 1: <Count> = HKEY_USERS\\S: (default) as a number, else \"\""},
  };
  std::vector<std::pair<std::string, std::string>> lines;
  for (const Case& c : cases) lines.emplace_back(c.section, c.value);
  // DialogLicense=0 keeps the license page out of the pages line. LaunchFile and RestartComputer
  // give the two offers on the finish page, and ShowAddRemove=1 adds the Add/Remove entry to the
  // uninstaller line.
  const std::string listing = InspectProject(
      "InstallationPath=<ProgramFiles>\\Described\r\nProgramGroup=Described\r\nDialogWelcome=1\r\nDialogReady=1\r\n"
      "DialogFinish=1\r\nDialogLicense=0\r\nLaunchFile=1\r\nLaunchFileName=<InstallDir>\\app.exe\r\n"
      "RestartComputer=1\r\nUninstall=1\r\nShowAddRemove=1\r\n",
      lines);
  for (const std::string& shown :
       {std::string("pages: language, welcome, ready, finish\n"),
        std::string("the finish page offers: start <InstallDir>\\app.exe, restart Windows\n"),
        std::string("installs into: <ProgramFiles>\\Described\n"), std::string("Start-menu folder: Described\n"),
        std::string("uninstaller: Uninstall.exe and Uninstall.ini, with an Add/Remove Programs entry\n")}) {
    // Listing lines are indented by two spaces, so the prefix ties each expected text to the start
    // of a line.
    EXPECT_NE(listing.find("  " + shown), std::string::npos) << "\"" << shown << "\" not in\n" << listing;
  }
  for (const Case& c : cases) {
    EXPECT_NE(listing.find("  " + c.shown), std::string::npos) << "\"" << c.shown << "\" not in\n" << listing;
  }
}

TEST(QzpackInspect, ShowsASilentPackageWithoutPages) {
  // SilentInstall=1 outweighs DialogWelcome=1, so no pages are listed. With Uninstall=1 but no
  // ShowAddRemove, the uninstaller line says there is no Add/Remove Programs entry.
  const std::string listing = InspectProject("SilentInstall=1\r\nDialogWelcome=1\r\nUninstall=1\r\n", {});
  for (const std::string shown : {"pages: none, it installs silently (SilentInstall=1)\n",
                                  "uninstaller: Uninstall.exe and Uninstall.ini, no Add/Remove Programs entry\n"}) {
    EXPECT_NE(listing.find("  " + shown), std::string::npos) << "\"" << shown << "\" not in\n" << listing;
  }
}

}  // namespace
}  // namespace qzpack::test
