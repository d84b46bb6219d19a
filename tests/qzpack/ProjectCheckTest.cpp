// qzpack check and the same checks inside qzpack build: each line of a
// project's setup.ini that the setup program will read otherwise than its
// author meant, named with its line and what will happen; nothing for what
// reads as meant.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "PackTestSupport.h"

namespace qzpack::test {
namespace {

namespace fs = std::filesystem;

// Lines 1 and 2 of every case's setup.ini; the case's text starts on line 3,
// inside [Setup].
const std::string kBase = "[Setup]\r\nDisableUpdate=0\r\n";
// A [Files] section that installs a.txt into <InstallDir>, with fields split by "?" where the
// other sections use "*?". Cases append it when a command or launched file must point at an
// installed file, and its two lines move every later line number down by two.
const std::string kFiles = "[Files]\r\n0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n";

// One finding line: where must be its start, and each saying must appear anywhere in that line.
struct Expected {
  std::string where;                  // "setup.ini:LINE: [Section] key: "
  std::vector<std::string> sayings;   // in the same line
};

struct Case {
  const char* what;
  std::string ini;                               // after kBase
  // Findings are matched to output lines by position, so their order must match the order of
  // check's output.
  std::vector<Expected> findings;                // exactly these; none at all when empty
  // The empty default lets most cases give only three fields.
  std::map<std::string, std::string> files = {};  // more project files
};

// Keeps only the output lines that start with "setup.ini:", which are the findings; every other
// line check prints is ignored.
std::vector<std::string> FindingLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("setup.ini:", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// Each case writes kBase plus its text as setup.ini, along with a.txt and any extra files. It then
// runs check without --strict, which must exit 0 however many findings it prints.
TEST(QzpackCheck, NamesEachLineTheSetupProgramReadsOtherwiseThanMeant) {
  // Minimal language files, each naming its language in [Info] lng.
  const std::string en = "[Info]\r\nlng=English\r\n", de = "[Info]\r\nlng=Deutsch\r\n";
  const std::vector<Case> cases = {
      // Sections and [Setup] keys.
      {"a section spelt [Shortcut]", "[Shortcut]\r\n0=x\r\n",
       {{"setup.ini:3: [Shortcut]: ", {"reads no section of this name", "1 line(s) do nothing", "did you mean [Shortcuts]?"}}}},
      {"an unknown section without lines loses nothing", "[Shortcut]\r\n", {}},
      {"a key Unistall=1", "Unistall=1\r\n",
       {{"setup.ini:3: [Setup] Unistall: ", {"reads no key of this name", "did you mean Uninstall?"}}}},
      {"an unknown key with no near name", "Colour=blue\r\n",
       {{"setup.ini:3: [Setup] Colour: ", {"remove it or correct its name"}}}},
      {"keys that other builders write, and a key in another case", "ExistMode=1\r\nNotRemove=0\r\nappname=X\r\n", {}},
      {"a boolean that is no number", "Admin=yes\r\n",
       {{"setup.ini:3: [Setup] Admin: ", {"\"yes\" is not a number", "default 0 (off)", "write 1 for on or 0"}}}},
      {"a boolean that is no number, default on", "Win9x=no\r\n",
       {{"setup.ini:3: [Setup] Win9x: ", {"default 1 (on)"}}}},
      {"a boolean other than 0 or 1", "Admin=2\r\n", {{"setup.ini:3: [Setup] Admin: ", {"\"2\" reads as on", "write 1"}}}},
      {"a number that is no number", "FilesSize=big\r\n",
       {{"setup.ini:3: [Setup] FilesSize: ", {"not a number", "default 0"}}}},
      {"numbers in hex and booleans as written", "FilesSize=0x10\r\nAdmin=1\r\nx64=0\r\n", {}},
      // Field counts.
      {"a shortcut line of 7 fields", "[Shortcuts]\r\n0=<ProgramGroup>\\A.lnk*?<InstallDir>\\a.txt*?d*?*?*?*?0*?\r\n",
       {{"setup.ini:4: [Shortcuts] 0: ", {"7 field(s) where the setup program needs 8", "skips the line",
                                          "an empty last field is lost"}}}},
      {"a registry line of 5 fields", "[Registry]\r\n0=HKEY_CURRENT_USER*?Software\\Q*?V*?REG_SZ*?x\r\n",
       {{"setup.ini:4: [Registry] 0: ", {"5 field(s) where the setup program needs 7", "add the missing field(s)"}}}},
      {"an INI line of 7 fields", "[INI]\r\n0=<InstallDir>\\q.ini*?S*?K*?V*?Yes*?Yes*?more\r\n",
       {{"setup.ini:4: [INI] 0: ", {"7 field(s) where the setup program needs 6", "remove the extra"}}}},
      {"a command line of 4 fields", "[Commands]\r\n0=notepad.exe*?*?Normal*?After Installation\r\n",
       {{"setup.ini:4: [Commands] 0: ", {"needs 5 or more"}}}},
      {"lines of every section with their fields",
       "Uninstall=1\r\n[Shortcuts]\r\n0=<ProgramGroup>\\A.lnk*?<InstallDir>\\a.txt*?d*?*?*?*?0*?Normal\r\n"
       "[Registry]\r\n0=HKEY_LOCAL_MACHINE*?Software\\Q*?V*?REG_SZ*?<InstallDir>*?Yes*?No\r\n"
       "1=HKEY_CURRENT_USER*?Software\\Q*?S*?STRING*?x*?No*?Yes\r\n"
       "2=HKEY_USERS*?.DEFAULT\\Q*?D*?DWORD*?0x10*?Yes*?Yes\r\n"
       "3=HKEY_CLASSES_ROOT*?Q*?B*?BINARY*?01,ab,FF*?Yes*?Yes\r\n"
       "4=HKEY_LOCAL_MACHINE*?Software\\Q*?E*?REG_EXPAND_SZ*?%PATH%*?Yes*?Yes\r\n"
       "5=HKEY_LOCAL_MACHINE*?Software\\Q*?N*?REG_DWORD*?<AppVersion>*?Yes*?Yes\r\n"
       "[INI]\r\n0=<InstallDir>\\q.ini*?S*?K*?V*?No*?Yes\r\n"
       "[Extensions]\r\n0=qzx*?<InstallDir>\\a.txt*?Q file*?*?1\r\n1=qzy*?<InstallDir>\\a.txt*?Q file*?*?\r\n"
       "[Environments]\r\n0=QZ*?<InstallDir>*?Append*?Yes\r\n"
       "[Others]\r\n0=Font*?<InstallDir>\\a.txt*?Yes\r\n1= Wallpaper *?<InstallDir>\\a.txt*?No\r\n"
       "[Commands]\r\n0=<InstallDir>\\a.txt*?/q*?Hide*?After Installation*?Yes*? x64 \r\n"
       "1=<SystemDir>\\cmd.exe*?/c*?Minimize*?Before Installation*?No\r\n"
       "2=<InstallDir>\\Uninstall.exe*?*?Maximize*?Before Uninstallation*?Yes*?x86\r\n"
       "[Variables]\r\n0=<Data>*?HKEY_LOCAL_MACHINE*?Software\\Q*?Dir*?STRING*?<InstallDir>\r\n"
       "1=<Count>*?HKEY_CURRENT_USER*?Software\\Q*?N*?DWORD*?0*?\r\n" +
           kFiles + "1=<Data>\\b.txt?a.txt?Overwrite only if newer?No\r\n",
       {}},
      // Roots, types and modes.
      {"HKLM as a root", "[Registry]\r\n0=HKLM*?Software\\Q*?V*?REG_SZ*?x*?Yes*?Yes\r\n",
       {{"setup.ini:4: [Registry] 0: ", {"the root \"HKLM\"", "writes under HKEY_CURRENT_USER",
                                         "records the root as \"HKLM\"", "write HKEY_LOCAL_MACHINE"}}}},
      {"a root in lower case when reading a variable", "[Variables]\r\n0=<V>*?hkey_users*?K*?N*?STRING*?d\r\n",
       {{"setup.ini:4: [Variables] 0: ", {"reads the value under HKEY_CURRENT_USER", "write HKEY_USERS"}}}},
      {"an unknown registry type", "[Registry]\r\n0=HKEY_CURRENT_USER*?Software\\Q*?V*?REG_STRING*?x*?Yes*?Yes\r\n",
       {{"setup.ini:4: [Registry] 0: ", {"the type \"REG_STRING\"", "writes no value", "write STRING"}}}},
      {"DWORD data that is no number", "[Registry]\r\n0=HKEY_CURRENT_USER*?Software\\Q*?V*?DWORD*?ten*?Yes*?Yes\r\n",
       {{"setup.ini:4: [Registry] 0: ", {"the data \"ten\" is no DWORD", "message 18"}}}},
      {"a variable type other than STRING or DWORD", "[Variables]\r\n0=<V>*?HKEY_CURRENT_USER*?K*?N*?REG_SZ*?d\r\n",
       {{"setup.ini:4: [Variables] 0: ", {"the type \"REG_SZ\"", "reads a number"}}}},
      {"an overwrite mode Overwrite if newer", kFiles + "1=<InstallDir>\\b.txt?a.txt?Overwrite if newer?Yes\r\n",
       {{"setup.ini:5: [Files] 1: ", {"the mode \"Overwrite if newer\"", "as with \"Overwrite\"",
                                      "write \"Overwrite only if newer\""}}}},
      {"a flag yes in lower case", "[INI]\r\n0=<InstallDir>\\q.ini*?S*?K*?V*?yes*?Yes\r\n",
       {{"setup.ini:4: [INI] 0: ", {"overwrite field \"yes\" reads as No", "only \"Yes\""}}}},
      {"an environment mode in lower case", "[Environments]\r\n0=QZ*?x*?append*?Yes\r\n",
       {{"setup.ini:4: [Environments] 0: ", {"the mode \"append\"", "leaves the variable as it is", "write \"Append\""}}}},
      {"an unknown kind of [Others]", "[Others]\r\n0=Fonts*?<FontsDir>\\q.ttf*?Yes\r\n",
       {{"setup.ini:4: [Others] 0: ", {"the kind \"Fonts\"", "does nothing with the file", "write \"Font\""}}}},
      {"an extension written with its dot", "[Extensions]\r\n0=.qzx*?<InstallDir>\\a.txt*?Q file*?*?0\r\n",
       {{"setup.ini:4: [Extensions] 0: ", {"registers \"..qzx\"", "without the dot"}}}},
      {"a shortcut icon index that is no number",
       "[Shortcuts]\r\n0=<ProgramGroup>\\A.lnk*?<InstallDir>\\a.txt*?d*?*?*?*?first*?Normal\r\n",
       {{"setup.ini:4: [Shortcuts] 0: ", {"the icon index \"first\""}}}},
      // Window, stage and platform fields of commands.
      {"a window Hidden", "[Commands]\r\n0=notepad.exe*?*?Hidden*?After Installation*?No\r\n",
       {{"setup.ini:4: [Commands] 0: ", {"the window field \"Hidden\"", "opens normal", "write \"Hide\""}}}},
      {"a stage After Install", "[Commands]\r\n0=notepad.exe*?*?Normal*?After Install*?No\r\n",
       {{"setup.ini:4: [Commands] 0: ", {"the stage \"After Install\"", "never runs", "write \"After Installation\""}}}},
      {"a platform 64", "[Commands]\r\n0=notepad.exe*?*?Normal*?After Installation*?No*?64\r\n",
       {{"setup.ini:4: [Commands] 0: ", {"the platform \"64\"", "runs on every platform"}}}},
      // Programs that the package cannot have installed.
      {"a command whose program no [Files] line installs",
       kFiles + "[Commands]\r\n0=<InstallDir>\\tool.exe*?*?Normal*?After Installation*?Yes\r\n",
       {{"setup.ini:6: [Commands] 0: ", {"\"<InstallDir>\\tool.exe\"", "no [Files] line installs it"}}}},
      {"a command from the installation folder before the installation",
       kFiles + "[Commands]\r\n0=<InstallDir>\\a.txt*?*?Normal*?Before Installation*?Yes\r\n",
       {{"setup.ini:6: [Commands] 0: ", {"runs before any file is installed"}}}},
      {"the uninstaller that the builder adds, in another case",
       "Uninstall=1\r\n[Commands]\r\n0=<installdir>\\UNINSTALL.EXE*?*?Normal*?After Installation*?No\r\n", {}},
      {"a launched file that no [Files] line installs", "LaunchFile=1\r\nLaunchFileName=<InstallDir>\\app.exe\r\n" + kFiles,
       {{"setup.ini:4: [Setup] LaunchFileName: ", {"no [Files] line installs it"}}}},
      {"a finish-page check box with nothing to open", "ViewReadme=1\r\n",
       {{"setup.ini:3: [Setup] ViewReadme: ", {"ViewReadmeFile is empty"}}}},
      // Variables.
      {"a name that is no variable", "AppName=<AppNme> Demo\r\n",
       {{"setup.ini:3: [Setup] AppName: ", {"<AppNme> is neither a built-in variable nor one of [Variables]",
                                            "did you mean <AppName>?"}}}},
      {"a name in a [Files] destination", "[Files]\r\n0=<InstalDir>\\a.txt?a.txt?Overwrite?Yes\r\n",
       {{"setup.ini:4: [Files] 0: ", {"<InstalDir> is neither"}},
        {"setup.ini:4: [Files] 0: ", {"starts with no folder variable"}}}},
      {"built-in names in any case, line breaks and user variables",
       "AppName=<appname> <#> <Edition>\r\n[Variables]\r\n0=<Edition>*?HKEY_CURRENT_USER*?K*?N*?STRING*?Home\r\n", {}},
      {"angle brackets around no name", "AppName=a < b > c <>\r\n", {}},
      // Languages and pages.
      {"a default language the project lacks", "DefaultLanguage=English\r\n",
       {{"setup.ini:3: [Setup] DefaultLanguage: ", {"no English.lng", "opens in Deutsch", "or add English.lng"}}},
       {{"Deutsch.lng", de}, {"Zweite.lng", "[Info]\r\nlng=Z\r\n"}}},
      {"the default language left to its default", "",
       {{"setup.ini:1: [Setup] DefaultLanguage: ", {"no English.lng", "opens in Deutsch"}}}, {{"Deutsch.lng", de}}},
      {"a default language in another case", "DefaultLanguage=english\r\n",
       {{"setup.ini:3: [Setup] DefaultLanguage: ", {"English.lng differs in case"}}}, {{"English.lng", en}}},
      {"the built-in English language file", "DefaultLanguage=English\r\n", {}},
      {"a licence page without its text", "DialogLicense=1\r\n",
       {{"setup.ini:3: [Setup] DialogLicense: ", {"licence page", "no L(Default).rtf", "stays empty"}}}},
      {"a readme page with a text for one language of two", "DialogReadme=1\r\n",
       {{"setup.ini:3: [Setup] DialogReadme: ", {"readme page", "for English"}}},
       {{"Deutsch.lng", de}, {"English.lng", en}, {"RDeutsch.rtf", "{\\rtf1 x}"}}},
      {"pages with their texts", "DialogLicense=1\r\nDialogReadme=1\r\n", {},
       {{"L(Default).rtf", "{\\rtf1 x}"}, {"REnglish.rtf", "{\\rtf1 x}"}}},
      // [Files] destinations.
      {"a destination with a fixed drive", "[Files]\r\n0=C:\\Q\\a.txt?a.txt?Overwrite?Yes\r\n",
       {{"setup.ini:4: [Files] 0: ", {"\"C:\\Q\\a.txt\" starts with no folder variable", "fixed path"}}}},
      {"a destination without a folder", "[Files]\r\n0=a.txt?a.txt?Skip?No\r\n",
       {{"setup.ini:4: [Files] 0: ", {"relative to the current folder"}}}},
      {"destinations in folder and user variables",
       "[Files]\r\n0=<AppData>\\Q\\a.txt?a.txt?Ask?Yes\r\n1=<Data>\\a.txt?a.txt?Skip?No\r\n"
       "[Variables]\r\n0=<Data>*?HKEY_CURRENT_USER*?K*?N*?STRING*?<CommonAppData>\r\n", {}},
      // Uninstall and the Add/Remove entry.
      {"ShowAddRemove without Uninstall", "ShowAddRemove=1\r\n",
       {{"setup.ini:3: [Setup] ShowAddRemove: ", {"writes no Add/Remove Programs entry", "set Uninstall=1"}}}},
      {"the Add/Remove entry without an application name", "Uninstall=1\r\nShowAddRemove=1\r\n",
       {{"setup.ini:1: [Setup] AppName: ", {"uninstall list's own key", "give AppName a value"}}}},
      {"a record key without a record", "UninstallForce=1\r\n",
       {{"setup.ini:3: [Setup] UninstallForce: ", {"not kept while Uninstall is off"}}}},
      {"Uninstall with its Add/Remove entry", "AppName=Q\r\nUninstall=1\r\nShowAddRemove=1\r\nUninstallForce=1\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh folder, so files from one case cannot change the findings of the
    // next.
    TempDir dir;
    WriteFile(dir / "project" / "setup.ini", kBase + c.ini);
    // a.txt always exists, so the source of kFiles resolves and adds no finding of its own.
    WriteFile(dir / "project" / "a.txt", "a");
    for (const auto& [name, bytes] : c.files) WriteFile(dir / "project" / name, bytes);
    const RunResult run = RunQzpack({"check", (dir / "project").string()});
    // ASSERT stops this case when check itself fails, since its output would then hold no findings
    // to compare.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = FindingLines(run.out);
    // The count must match exactly, and a case with no findings expects none at all.
    EXPECT_EQ(lines.size(), c.findings.size()) << run.out;
    // Comparing only the overlapping pairs still reports each mismatch when the counts differ,
    // without indexing past either vector.
    for (std::size_t i = 0; i < std::min(lines.size(), c.findings.size()); ++i) {
      // rfind with position 0 tests that the line starts with the expected prefix.
      EXPECT_EQ(lines[i].rfind(c.findings[i].where, 0), 0u) << lines[i];
      for (const std::string& saying : c.findings[i].sayings)
        EXPECT_NE(lines[i].find(saying), std::string::npos) << "\"" << saying << "\" not in: " << lines[i];
    }
  }
}

// A minimal file that starts with the Windows executable signature MZ, passed to build as its
// --stub.
std::string Stub() { return "MZ" + std::string(100, 'S'); }

// A project with one finding: build warns and packs, --strict refuses and
// writes nothing; check says the same in both exit codes.
TEST(QzpackCheck, StrictMakesWarningsErrors) {
  TempDir dir;
  WriteFile(dir / "project" / "setup.ini", kBase + "Unistall=1\r\n" + kFiles);
  WriteFile(dir / "project" / "a.txt", "a");
  WriteFile(dir / "stub.exe", Stub());
  const std::vector<std::string> build = {"build", (dir / "project").string(), "-o", (dir / "setup.exe").string(),
                                          "--stub", (dir / "stub.exe").string()};

  const RunResult warned = RunQzpack(build);
  ASSERT_EQ(warned.exitCode, 0) << warned.err;
  // Without --strict, build prints the finding on standard error after "qzpack: warning: " and
  // still succeeds.
  EXPECT_NE(warned.err.find("qzpack: warning: setup.ini:3: [Setup] Unistall: "), std::string::npos) << warned.err;
  // The package is removed so the exists check below shows that a refused strict build writes no
  // file.
  fs::remove(dir / "setup.exe");

  std::vector<std::string> strict = build;
  strict.push_back("--strict");
  const RunResult refused = RunQzpack(strict);
  EXPECT_NE(refused.exitCode, 0);
  // The refusal must name --strict, so the user can see why an otherwise buildable project failed.
  EXPECT_NE(refused.err.find("--strict"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("setup.ini:3: [Setup] Unistall: "), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(dir / "setup.exe"));

  // Plain check exits 0 despite the finding, while check --strict exits exactly 1 and prints the
  // finding on standard output, where build uses standard error.
  EXPECT_EQ(RunQzpack({"check", (dir / "project").string()}).exitCode, 0);
  const RunResult checked = RunQzpack({"check", (dir / "project").string(), "--strict"});
  EXPECT_EQ(checked.exitCode, 1);
  EXPECT_NE(checked.out.find("setup.ini:3: [Setup] Unistall: "), std::string::npos) << checked.out;

  // A clean project builds with --strict.
  WriteFile(dir / "project" / "setup.ini", kBase + "Uninstall=0\r\n" + kFiles);
  // The rewritten setup.ini spells the key Uninstall correctly, and the strict arguments are
  // reused unchanged.
  const RunResult clean = RunQzpack(strict);
  ASSERT_EQ(clean.exitCode, 0) << clean.err;
  // A clean project builds with no warnings at all on standard error.
  EXPECT_EQ(clean.err, "");
  EXPECT_TRUE(fs::exists(dir / "setup.exe"));
  EXPECT_EQ(RunQzpack({"check", (dir / "project").string(), "--strict"}).exitCode, 0);
}

// Sources outside the project folder: refused by build and check unless
// --allow-outside; inside it, a ".." or a link is fine.
TEST(QzpackCheck, FilesOutsideTheProjectFolderNeedAllowOutside) {
  struct Row {
    const char* what;
    std::string source;  // the [Files] source field
    // Whether the source, once dots and links are resolved, lies outside the project folder.
    bool outside;
  };
  const std::vector<Row> rows = {
      {"a .. that leads out", "../secret.txt", true},
      {"a link that leads out", "link.txt", true},
      {"a linked folder that leads out", "linked/secret.txt", true},
      {"a .. that stays inside", "sub/../a.txt", false},
      {"a link that stays inside", "inner-link.txt", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    // secret.txt sits beside the project folder, not inside it.
    WriteFile(dir / "secret.txt", "the builder's own file");
    WriteFile(dir / "project" / "a.txt", "a");
    // sub must exist, because the path sub/../a.txt resolves through a real folder.
    fs::create_directories(dir / "project" / "sub");
    // link.txt points at the outside file, linked points at the temporary folder that holds
    // secret.txt, and inner-link.txt points at a.txt inside the project.
    fs::create_symlink(dir / "secret.txt", dir / "project" / "link.txt");
    fs::create_directory_symlink(dir.path(), dir / "project" / "linked");
    fs::create_symlink(dir / "project" / "a.txt", dir / "project" / "inner-link.txt");
    // Every row installs the file as b.txt and changes only the source field.
    WriteFile(dir / "project" / "setup.ini",
              kBase + "[Files]\r\n0=<InstallDir>\\b.txt?" + row.source + "?Overwrite?Yes\r\n");
    WriteFile(dir / "stub.exe", Stub());
    const std::vector<std::string> build = {"build", (dir / "project").string(), "-o", (dir / "setup.exe").string(),
                                            "--stub", (dir / "stub.exe").string()};
    // Build and check run for every row, so both must agree on what lies outside.
    const RunResult built = RunQzpack(build);
    const RunResult checked = RunQzpack({"check", (dir / "project").string()});
    // An outside source makes build fail with a message that names --allow-outside, and it leaves
    // no package behind.
    if (row.outside) {
      EXPECT_NE(built.exitCode, 0);
      EXPECT_NE(built.err.find("lies outside the project folder"), std::string::npos) << built.err;
      EXPECT_NE(built.err.find("--allow-outside"), std::string::npos) << built.err;
      EXPECT_FALSE(fs::exists(dir / "setup.exe"));
      // check also refuses an outside source, with a nonzero exit and the message on standard
      // error.
      EXPECT_NE(checked.exitCode, 0);
      EXPECT_NE(checked.err.find("lies outside the project folder"), std::string::npos) << checked.err;
    } else {
      EXPECT_EQ(built.exitCode, 0) << built.err;
      EXPECT_EQ(checked.exitCode, 0) << checked.err;
    }
    // With --allow-outside, every row must succeed for both build and check, outside or not.
    std::vector<std::string> allowed = build;
    allowed.push_back("--allow-outside");
    const RunResult trusted = RunQzpack(allowed);
    EXPECT_EQ(trusted.exitCode, 0) << trusted.err;
    EXPECT_EQ(RunQzpack({"check", (dir / "project").string(), "--allow-outside"}).exitCode, 0);
  }
}

// The project's own texts and language files are packed too: a link among
// them that leads out is refused as well.
TEST(QzpackCheck, ALinkedLicenceTextThatLeadsOutIsRefused) {
  TempDir dir;
  WriteFile(dir / "secret.txt", "the builder's own file");
  // setup.ini is only kBase, with no [Files] section, so the licence text is the only file that
  // could lead out.
  WriteFile(dir / "project" / "setup.ini", kBase);
  // L(Default).rtf is the licence page text that check looks for, here linked to a file outside
  // the project folder.
  fs::create_symlink(dir / "secret.txt", dir / "project" / "L(Default).rtf");
  WriteFile(dir / "stub.exe", Stub());
  const RunResult built = RunQzpack({"build", (dir / "project").string(), "-o", (dir / "setup.exe").string(),
                                     "--stub", (dir / "stub.exe").string()});
  EXPECT_NE(built.exitCode, 0);
  // The error names the refused file as well as the reason.
  EXPECT_NE(built.err.find("L(Default).rtf"), std::string::npos) << built.err;
  EXPECT_NE(built.err.find("lies outside the project folder"), std::string::npos) << built.err;
}

}  // namespace
}  // namespace qzpack::test
