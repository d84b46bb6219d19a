// qzpack build with bad input: one clear message naming the file or line,
// a non-zero exit, and no output file (nor a temporary one) left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "PackTestSupport.h"

namespace qzpack::test {
namespace {

namespace fs = std::filesystem;

// One row of the table below: `prepare` breaks the good project that GoodProject has just written,
// and every string of `expectedInMessage` must appear in the single error line. The three names
// default to what GoodProject creates, so a row that overrides one of them points the command at a
// path that was never made, as the missing project, stub and output folder rows do.
struct Case {
  const char* what;
  std::function<void(const TempDir&)> prepare;  // after a good project and stub exist
  std::vector<std::string> expectedInMessage;
  std::string projectName = "project";
  std::string stubName = "stub.exe";
  std::string outputFolder = "out";
};

// Writes the smallest project that builds: a setup.ini whose [Files] key 0 copies a.txt, the
// payload a.txt, a stub beginning with "MZ", and the empty out folder that each case checks at its
// end, even when the command is aimed elsewhere.
void GoodProject(const TempDir& dir) {
  WriteFile(dir / "project" / "setup.ini", "[Setup]\r\n[Files]\r\n0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n");
  WriteFile(dir / "project" / "a.txt", "a");
  WriteFile(dir / "stub.exe", "MZ");
  fs::create_directories(dir / "out");
}

// Replaces the whole setup.ini, so a row that uses it must supply its own [Setup] and [Files]
// lines.
void SetupIni(const TempDir& dir, const std::string& text) { WriteFile(dir / "project" / "setup.ini", text); }

void FilesLine(const TempDir& dir, const std::string& line) {
  WriteFile(dir / "project" / "setup.ini", "[Setup]\r\n[Files]\r\n0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n" + line + "\r\n");
}

TEST(QzpackBadInput, RefusesWithOneMessageAndLeavesNoOutput) {
  // Each row's messages must quote the row's own paths and keys. The missing-source row writes
  // "sub\b.txt" in setup.ini but expects "sub/b.txt" in the message.
  const std::vector<Case> cases = {
      {"missing project folder", [](const TempDir&) {}, {"no-such-project", "does not exist"}, "no-such-project"},
      {"missing setup.ini", [](const TempDir& d) { fs::remove(d / "project" / "setup.ini"); }, {"setup.ini"}},
      {"missing source file", [](const TempDir& d) { FilesLine(d, "1=<InstallDir>\\b.txt?sub\\b.txt?Skip?No"); },
       {"sub/b.txt", "line 4", "[Files] 1"}},
      {"source is a folder", [](const TempDir& d) {
         // The folder does exist, so the build fails because the source is no regular file rather
         // than because it is missing.
         fs::create_directories(d / "project" / "dir");
         FilesLine(d, "1=<InstallDir>\\b.txt?dir?Skip?No");
       }, {"dir", "[Files] 1", "not a file"}},
      {"absolute source path", [](const TempDir& d) { FilesLine(d, "1=<InstallDir>\\b.txt?/etc/hostname?Skip?No"); },
       {"[Files] 1", "/etc/hostname"}},
      {"line with three fields", [](const TempDir& d) { FilesLine(d, "1=<InstallDir>\\b.txt?a.txt?Skip?"); },
       {"[Files] 1", "destination?source?mode?remove"}},
      {"destination ending in a macro", [](const TempDir& d) { FilesLine(d, "1=<InstallDir>\\<AppName>?a.txt?Skip?No"); },
       {"[Files] 1", "<InstallDir>\\<AppName>"}},
      {"destination ending in a backslash", [](const TempDir& d) { FilesLine(d, "1=<InstallDir>\\?a.txt?Skip?No"); },
       {"[Files] 1"}},
      {"value longer than the setup program reads",
       [](const TempDir& d) { FilesLine(d, "1=<InstallDir>\\" + std::string(2100, 'd') + "\\b.txt?a.txt?Skip?No"); },
       {"[Files] 1", "2047"}},
      {"FilesCount not a number", [](const TempDir& d) {
         WriteFile(d / "project" / "setup.ini", "[Setup]\r\nFilesCount=ten\r\n");
       }, {"FilesCount", "ten", "line 2"}},
      {"two support files that are one on Windows", [](const TempDir& d) {
         // The two names differ only in case: both can exist in this folder, but not side by side
         // in a Windows folder.
         WriteFile(d / "project" / "qzwizard.bmp", "a");
         WriteFile(d / "project" / "QZWizard.BMP", "b");
       }, {"qzwizard.bmp", "QZWizard.BMP"}},
      {"missing stub", [](const TempDir&) {}, {"no-stub.exe"}, "project", "no-stub.exe"},
      {"stub is a folder", [](const TempDir& d) { fs::create_directories(d / "stubdir"); }, {"stubdir"}, "project",
       "stubdir"},
      {"stub of 2 GiB", [](const TempDir& d) { fs::resize_file(d / "stub.exe", std::uintmax_t{1} << 31); },
       {"2 GiB", "stub.exe"}},
      {"output folder missing", [](const TempDir&) {}, {"no-such-folder"}, "project", "stub.exe", "no-such-folder"},
      // What the setup program would read otherwise than written, or
      // otherwise on Windows than under Wine.
      {"[Files] key 1 in a second [Files] section", [](const TempDir& d) {
         // Lines run [Setup] 1, DisableUpdate 2, [Files] 3, key 0 on 4, key 2 on 5, the second
         // [Files] on 6 and key 1 on 7, which are the numbers the message must give.
         SetupIni(d, "[Setup]\r\nDisableUpdate=0\r\n[Files]\r\n0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n"
                     "2=<InstallDir>\\c.txt?a.txt?Overwrite?Yes\r\n[Files]\r\n1=<InstallDir>\\b.txt?a.txt?Overwrite?Yes\r\n");
       }, {"setup.ini\" line 7", "second [Files] section (line 6)", "first one (line 3)", "move the keys"}},
      {"FilesCount in a second [Setup] section", [](const TempDir& d) {
         SetupIni(d, "[Setup]\r\nDisableUpdate=0\r\n[Files]\r\n0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n"
                     "[setup]\r\nFilesCount=1\r\n");
       }, {"line 6", "FilesCount", "second [setup] section"}},
      {"UTF-8 byte-order mark in setup.ini", [](const TempDir& d) {
         SetupIni(d, "\xEF\xBB\xBF[Setup]\r\nDisableUpdate=0\r\n");
       }, {"setup.ini\" line 1", "byte-order mark", "without a byte-order mark"}},
      {"UTF-8 byte-order mark in a language file", [](const TempDir& d) {
         WriteFile(d / "project" / "Deutsch.lng", "\xEF\xBB\xBF[Info]\r\nid=1031\r\n");
       }, {"Deutsch.lng\" line 1", "byte-order mark"}},
      {"UTF-16 setup.ini", [](const TempDir& d) {
         // The length 8 is passed because the bytes hold NULs, which would end a C string early;
         // the NUL row below passes 22 for the same reason.
         SetupIni(d, std::string("\xFF\xFE[\0S\0]\0", 8));
       }, {"setup.ini", "UTF-16", "ANSI"}},
      {"header without \"]\"", [](const TempDir& d) { SetupIni(d, "[Setup]\r\nDisableUpdate=0\r\n[Files\r\n"); },
       {"line 3", "[Files", "no closing \"]\""}},
      {"header with a second \"]\"", [](const TempDir& d) {
         SetupIni(d, "[Setup] ; see [docs]\r\nDisableUpdate=0\r\n");
       }, {"line 1", "second \"]\""}},
      {"line that is no key", [](const TempDir& d) { SetupIni(d, "[Setup]\r\nDisableUpdate\r\n"); },
       {"line 2", "\"DisableUpdate\" is neither"}},
      {"empty key name", [](const TempDir& d) { SetupIni(d, "[Setup]\r\nDisableUpdate=0\r\n = 1\r\n"); },
       {"line 3", "no key name"}},
      {"key given twice", [](const TempDir& d) {
         SetupIni(d, "[Setup]\r\nDisableUpdate=0\r\n[Shortcuts]\r\n0=a\r\n 0 =b\r\n");
       }, {"line 5", "the key 0 is given a second time in [Shortcuts] (first on line 4)"}},
      {"carriage return that ends no line", [](const TempDir& d) { SetupIni(d, "[Setup]\rDisableUpdate=0\r\n"); },
       {"line 1", "carriage return"}},
      {"NUL byte", [](const TempDir& d) { SetupIni(d, std::string("[Setup]\r\nAppName=a\0b\r\n", 22)); },
       {"line 2", "NUL"}},
      {"value longer than the setup program reads, outside [Files]", [](const TempDir& d) {
         // 3000 characters of AppName; the message must give both that length and the limit it
         // exceeds.
         SetupIni(d, "[Setup]\r\nDisableUpdate=0\r\nAppName=" + std::string(3000, 'n') + "\r\n");
       }, {"line 3", "[Setup] AppName", "3000", "2047"}},
  };
  // Each case gets a fresh TempDir and a fresh good project, so no row sees another row's changes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    GoodProject(dir);
    c.prepare(dir);
    const fs::path output = dir / c.outputFolder / "setup.exe";
    // The same build command for every row; only the project, stub and output paths vary, through
    // the row's three names.
    const RunResult run = RunQzpack({"build", (dir / c.projectName).string(), "-o", output.string(), "--stub",
                                     (dir / c.stubName).string()});
    EXPECT_NE(run.exitCode, 0);
    // Exactly one newline means one message ended by its line break, with no second line such as a
    // follow-on error.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one message: " << run.err;
    for (const std::string& expected : c.expectedInMessage) {
      EXPECT_NE(run.err.find(expected), std::string::npos) << "\"" << expected << "\" not in: " << run.err;
    }
    // The out folder must stay empty: neither setup.exe nor a temporary file may remain, even in
    // rows whose output was aimed at a missing folder.
    EXPECT_TRUE(fs::is_empty(dir / "out")) << "nothing is left behind";
  }
}

// The author learns of every bad line at once, in the files' order, and a
// mistake that stops the reading comes after those found before it.
TEST(QzpackBadInput, SeveralMistakesAreToldTogether) {
  TempDir dir;
  GoodProject(dir);
  SetupIni(dir, "[Setup]\r\nAppName=a\r\nAppName=b\r\n[Files]\r\n0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n"
                "1=<InstallDir>\\b.txt?b.txt?Skip?No\r\n2=<InstallDir>\\c.txt?a.txt?Skip\r\n");
  WriteFile(dir / "project" / "Deutsch.lng", "\xEF\xBB\xBF[Info]\r\n");
  WriteFile(dir / "project" / "English.lng", "[Info]\r\n");
  // Differs from English.lng only in case, which gives the fifth error.
  WriteFile(dir / "project" / "english.LNG", "[Info]\r\n");
  const RunResult run = RunQzpack({"build", (dir / "project").string(), "-o", (dir / "out" / "setup.exe").string(),
                                   "--stub", (dir / "stub.exe").string()});
  EXPECT_NE(run.exitCode, 0);
  std::vector<std::string> lines;
  // Splits stderr at each newline; text after the last newline is not collected, so every expected
  // line must end with one.
  for (std::size_t at = 0, end; (end = run.err.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(run.err.substr(at, end - at));
  const std::vector<std::vector<std::string>> expected = {
      {"qzpack: 5 errors:"},
      {"setup.ini\" line 3", "AppName is given a second time"},
      {"setup.ini\" line 6 ([Files] 1)", "b.txt"},
      {"setup.ini\" line 7 ([Files] 2)", "found 3 field(s)"},
      {"Deutsch.lng\" line 1", "byte-order mark"},
      {"English.lng", "english.LNG", "the same file on Windows"},
  };
  // ASSERT rather than EXPECT because the loop below indexes `expected` by the lines' positions.
  ASSERT_EQ(lines.size(), expected.size()) << run.err;
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (const std::string& part : expected[i])
      EXPECT_NE(lines[i].find(part), std::string::npos) << "\"" << part << "\" not in line " << i << ": " << lines[i];
  EXPECT_TRUE(fs::is_empty(dir / "out")) << "nothing is left behind";
}

TEST(QzpackBadInput, FailureKeepsAnEarlierOutputFile) {
  TempDir dir;
  GoodProject(dir);
  WriteFile(dir / "out" / "setup.exe", "earlier package");
  // Removing the payload leaves key 0 with a missing source, so the build fails while an earlier
  // package already sits at the output path.
  fs::remove(dir / "project" / "a.txt");
  const RunResult run = RunQzpack({"build", (dir / "project").string(), "-o", (dir / "out" / "setup.exe").string(),
                                   "--stub", (dir / "stub.exe").string()});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_EQ(ReadFile(dir / "out" / "setup.exe"), "earlier package");
  // The earlier file is the folder's only entry, so no temporary file of the failed build stayed
  // beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 1);
}

TEST(QzpackCommandLine, HelpAndUsageErrors) {
  // Help goes to standard output with exit code 0, unlike the usage errors below.
  const RunResult help = RunQzpack({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("qzpack build PROJECT_DIR -o SETUP_EXE [--stub STUB_EXE]"), std::string::npos);
  EXPECT_NE(help.out.find("qzpack inspect SETUP_EXE"), std::string::npos);
  // No arguments, an unknown command, build without its project, without -o, with -o but no value,
  // and inspect without a file must each fail and print the usage text on standard error.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"frobnicate"}, {"build"}, {"build", "project"}, {"build", "project", "-o"}, {"inspect"}}) {
    const RunResult run = RunQzpack(args);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("Usage:"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace qzpack::test
