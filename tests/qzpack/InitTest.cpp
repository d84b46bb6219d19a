// qzpack init: a starter project that builds as it stands, and never into a
// folder that holds anything. (tests/e2e/scenarios/85-reference-example.sh
// installs it under Wine.)
#include <gtest/gtest.h>

#include "PackTestSupport.h"

namespace qzpack::test {
namespace {

namespace fs = std::filesystem;

TEST(QzpackInit, WritesAProjectThatBuildsWithoutAWarning) {
  TempDir dir;
  // init creates the named folder itself, since dir / "new" does not exist beforehand.
  const RunResult init = RunQzpack({"init", (dir / "new").string()});
  ASSERT_EQ(init.exitCode, 0) << init.err;
  for (const char* file : {"setup.ini", "English.lng", "L(Default).rtf", "R(Default).rtf", "files/readme.txt"})
    EXPECT_TRUE(fs::is_regular_file(dir / "new" / file)) << file;
  // The starter language file is the packaged asset byte for byte.
  EXPECT_EQ(ReadFile(dir / "new" / "English.lng"), AssetBytes("English.lng"));

  // The build accepts these short files as stub and uninstaller; only the project's own content is
  // under test here.
  WriteFile(dir / "stub.exe", "MZ stub");
  WriteFile(dir / "Uninstall.exe", "MZ uninstaller");
  const RunResult build = RunQzpack({"build", (dir / "new").string(), "-o", (dir / "setup.exe").string(), "--stub",
                                     (dir / "stub.exe").string(), "--uninstaller", (dir / "Uninstall.exe").string()});
  ASSERT_EQ(build.exitCode, 0) << build.err;
  // Anything on standard error counts as a warning.
  EXPECT_EQ(build.err, "") << "the starter project should build without a warning";
  // With --uninstaller given, the build's report names the uninstaller as one of the files it
  // packed.
  EXPECT_NE(build.out.find("the uninstaller among them"), std::string::npos) << build.out;

  const RunResult inspect = RunQzpack({"inspect", (dir / "setup.exe").string()});
  EXPECT_EQ(inspect.exitCode, 0) << inspect.out << inspect.err;
}

// What the starter's setup.ini switches on, read as the setup program reads
// it (the first value of a key in [Setup]).
TEST(QzpackInit, SwitchesOnEveryPageTheUninstallerAndAShortcut) {
  TempDir dir;
  ASSERT_EQ(RunQzpack({"init", (dir / "p").string()}).exitCode, 0);
  const std::string ini = ReadFile(dir / "p" / "setup.ini");
  // Each setting is searched as a whole line between LF characters, so a value such as
  // DialogWelcome=10 would not pass, and the starter's line breaks must be LF.
  for (const char* line : {"DialogWelcome=1", "DialogLicense=1", "DialogReadme=1", "DialogUserInfo=1",
                           "DialogDestinationFolder=1", "DialogProgramGroup=1", "DialogReady=1", "DialogFinish=1",
                           "Uninstall=1", "ShowAddRemove=1", "DisableUpdate=0"})
    EXPECT_NE(ini.find(std::string("\n") + line + "\n"), std::string::npos) << line;
  EXPECT_NE(ini.find("\n[Shortcuts]\n"), std::string::npos);
  // "*?" separates the fields of a shortcut line; only the first field is checked here.
  EXPECT_NE(ini.find("\n0=<ProgramGroup>\\Read Me.lnk*?"), std::string::npos);
}

TEST(QzpackInit, RefusesAFolderThatIsNotEmptyAndLeavesItAlone) {
  TempDir dir;
  WriteFile(dir / "full" / "setup.ini", "the author's own");
  const RunResult run = RunQzpack({"init", (dir / "full").string()});
  // Exit code 1 means the folder was refused; the checks below show nothing was written or
  // replaced before the refusal.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("is not empty"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(dir / "full" / "setup.ini"), "the author's own");
  EXPECT_FALSE(fs::exists(dir / "full" / "English.lng"));
}

TEST(QzpackInit, TakesAnEmptyFolderThatExists) {
  TempDir dir;
  fs::create_directories(dir / "empty");
  // An existing folder is accepted as long as it is empty.
  EXPECT_EQ(RunQzpack({"init", (dir / "empty").string()}).exitCode, 0);
  EXPECT_TRUE(fs::exists(dir / "empty" / "setup.ini"));
}

TEST(QzpackInit, NeedsExactlyOneFolder) {
  // Exit code 2 marks wrong usage, both for no folder and for two.
  EXPECT_EQ(RunQzpack({"init"}).exitCode, 2);
  TempDir dir;
  EXPECT_EQ(RunQzpack({"init", (dir / "a").string(), (dir / "b").string()}).exitCode, 2);
}

}  // namespace
}  // namespace qzpack::test
