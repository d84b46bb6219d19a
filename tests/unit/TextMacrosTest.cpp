/*
 * Checks that TextMacros replaces angle-bracket tokens in installer text with values from the
 * setup configuration, the language file, wizard controls, registry, shell folders, system queries
 * and user-defined variables. FakeState supplies controls, configuration, language, variables and
 * the work path, and can be told to throw. The test platform answers file, registry and system
 * calls and counts them. The fixture gives every source a distinct value, so a token read from the
 * wrong place fails visibly.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "model/ControlIds.h"
#include "doubles/TestPlatform.h"
#include "package/WorkFolder.h"
#include "package/SetupConfig.h"
#include "package/TextMacros.h"

namespace qz {
namespace {

std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// A control id with no entry reads as an empty string, and the lookup uses count first so it never
// inserts into the map. Config and Language return null until a test emplaces them.
struct FakeState : IMacroState {
  bool failControls = false;   // reading a control throws
  bool failVariables = false;  // reading the user variables throws
  std::map<int, std::string> controls;
  std::optional<SetupConfig> config;
  std::optional<IniFile> language;
  std::vector<std::string> variables;
  std::string work = "C:\\Temp\\QZTMP123";
  std::string ControlText(int id) override {
    if (failControls) throw Error("the control is gone");
    return controls.count(id) ? controls[id] : std::string();
  }
  const SetupConfig* Config() override { return config ? &*config : nullptr; }
  const IniFile* Language() override { return language ? &*language : nullptr; }
  const std::vector<std::string>& UserVariables() override {
    if (failVariables) throw Error("no variables");
    return variables;
  }
  std::string WorkFolderPath() override { return work; }
  WindowHandle Owner() override { return reinterpret_cast<WindowHandle>(0x1234); }
};

// Declaration order matters: services comes from p, and macros is built from services and state,
// so all three must be declared before it.
class TextMacrosTest : public ::testing::Test {
 protected:
  test::TestPlatform p;
  Platform services = p.Services();
  FakeState state;
  TextMacros macros{services, state};

  // Every source of a variable holds a value of its own.
  void SetUp() override {
    p.files.AddFile("C:\\Work\\setup.ini",
                    "[Setup]\r\nAppName=Demo\r\nAppVersion=1.0\r\nCompanyName=Acme\r\nWebSite=http://w\r\n"
                    "SupportLink=http://s\r\nBuildDate=2026-12-01\r\nAllUsersMenu=0\r\n");
    p.files.AddFile("C:\\Work\\English.lng", "[Info]\r\nid=1033\r\nlng=en\r\n");
    // A later test replaces setup.ini after this point and sees the new values, so the
    // configuration is read when a token is resolved, not here.
    state.config.emplace(p.profile, "C:\\Work\\setup.ini");
    state.language.emplace(p.profile, "C:\\Work\\English.lng");
    p.process.programPath = "E:\\Media\\setup.exe";
    p.system.windowsFolder = "D:\\WINNT";
    p.system.systemFolder = "D:\\WINNT\\system32";
    p.system.langId = 1031;
    // Fonts is given with a trailing backslash that the expected value drops.
    p.system.folders = {{csidl::kDesktop, "C:\\Users\\ann\\Desktop"},
                        {csidl::kPrograms, "C:\\Users\\ann\\Start Menu\\Programs"},
                        {csidl::kPersonal, "C:\\Users\\ann\\Documents"},
                        {csidl::kFavorites, "C:\\Users\\ann\\Favorites"},
                        {csidl::kStartup, "C:\\Users\\ann\\Start Menu\\Programs\\Startup"},
                        {csidl::kSendTo, "C:\\Users\\ann\\SendTo"},
                        {csidl::kStartMenu, "C:\\Users\\ann\\Start Menu"},
                        {csidl::kFonts, "D:\\WINNT\\Fonts\\"},
                        {csidl::kTemplates, "C:\\Users\\ann\\Templates"},
                        {csidl::kCommonStartMenu, "C:\\ProgramData\\Start Menu"},
                        {csidl::kCommonPrograms, "C:\\ProgramData\\Start Menu\\Programs"},
                        {csidl::kCommonStartup, "C:\\ProgramData\\Start Menu\\Programs\\Startup"},
                        {csidl::kCommonDesktop, "C:\\Users\\Public\\Desktop"},
                        {csidl::kAppData, "C:\\Users\\ann\\AppData"},
                        {csidl::kCommonFavorites, "C:\\Users\\Public\\Favorites"}};
    // <QuickLaunch>, <LocalAppData> and the common folders come from these registry values, while
    // <AppData> comes from the shell query. That is why the two AppData paths in the cases differ.
    const char* shellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    p.registry.Set(RegistryRoot::CurrentUser, shellFolders, "AppData", "C:\\Users\\ann\\AppData\\Roaming");
    p.registry.Set(RegistryRoot::CurrentUser, shellFolders, "Local AppData", "C:\\Users\\ann\\Local");
    p.registry.Set(RegistryRoot::CurrentUser, shellFolders, "Local Settings", "C:\\Users\\ann\\Local Settings");
    p.registry.Set(RegistryRoot::LocalMachine, shellFolders, "Common AppData", "C:\\ProgramData");
    p.registry.Set(RegistryRoot::LocalMachine, shellFolders, "Common Documents", "C:\\Users\\Public\\Documents");
    p.registry.Set(RegistryRoot::LocalMachine, shellFolders, "Common Templates", "C:\\ProgramData\\Templates");
    const char* currentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    p.registry.Set(RegistryRoot::LocalMachine, currentVersion, "ProgramFilesDir", "C:\\Program Files");
    p.registry.Set(RegistryRoot::LocalMachine, currentVersion, "CommonFilesDir", "C:\\Program Files\\Common Files");
    // Two trailing backslashes in the destination: Resolve removes one.
    state.controls = {{kIdEdit1, "C:\\Program Files\\Demo\\\\"}, {kIdComboBox1, "Demo Group"},
                      {kIdEUser, "Ann"},                          {kIdECompany, "Acme Ltd"},
                      {kIdECustomInfo, "42"},                     {kIdComboLng, "English"}};
  }
};

// The cases follow the table's order, so one loop checks several things at once. It checks the
// token list and that all 48 values differ. It also checks that each token resolves alone and
// inside surrounding text.
TEST_F(TextMacrosTest, ResolvesEachOfTheFortyEightVariablesFromItsSource) {
  struct Case {
    const char* token;
    const char* value;
  } cases[] = {
      {"<ProgramFiles>", "C:\\Program Files"},
      {"<CommonFiles>", "C:\\Program Files\\Common Files"},
      {"<WindowsDir>", "D:\\WINNT"},
      {"<SystemDir>", "D:\\WINNT\\system32"},
      {"<TempDir>", "C:\\Temp"},
      {"<FontsDir>", "D:\\WINNT\\Fonts"},
      {"<MyDocuments>", "C:\\Users\\ann\\Documents"},
      {"<SystemDrive>", "D:"},
      {"<CurrentDir>", "E:\\Media"},
      {"<InstallDir>", "C:\\Program Files\\Demo\\"},
      {"<SentTo>", "C:\\Users\\ann\\SendTo"},
      {"<Favorites>", "C:\\Users\\ann\\Favorites"},
      {"<CommonFavorites>", "C:\\Users\\Public\\Favorites"},
      {"<Templates>", "C:\\Users\\ann\\Templates"},
      {"<AppData>", "C:\\Users\\ann\\AppData"},
      {"<LocalSettings>", "C:\\Users\\ann\\Local Settings"},
      {"<UserProfile>", "C:\\Users\\ann"},
      {"<Desktop>", "C:\\Users\\ann\\Desktop"},
      {"<StartMenu>", "C:\\Users\\ann\\Start Menu"},
      {"<ProgramsMenu>", "C:\\Users\\ann\\Start Menu\\Programs"},
      {"<StartUp>", "C:\\Users\\ann\\Start Menu\\Programs\\Startup"},
      {"<CommonDesktop>", "C:\\Users\\Public\\Desktop"},
      {"<CommonStartMenu>", "C:\\ProgramData\\Start Menu"},
      {"<CommonProgramsMenu>", "C:\\ProgramData\\Start Menu\\Programs"},
      {"<CommonStartUp>", "C:\\ProgramData\\Start Menu\\Programs\\Startup"},
      {"<ProgramGroup>", "C:\\Users\\ann\\Start Menu\\Programs\\Demo Group"},
      {"<QuickLaunch>", "C:\\Users\\ann\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch"},
      {"<AppName>", "Demo"},
      {"<AppVersion>", "1.0"},
      {"<CompanyName>", "Acme"},
      {"<WebSite>", "http://w"},
      {"<SupportLink>", "http://s"},
      {"<UserName>", "Ann"},
      {"<UserCompany>", "Acme Ltd"},
      {"<Date>", "12.12.2026"},
      {"<LocalAppData>", "C:\\Users\\ann\\Local"},
      {"<CommonAppData>", "C:\\ProgramData"},
      {"<CommonMyDocuments>", "C:\\Users\\Public\\Documents"},
      {"<CommonTemplates>", "C:\\ProgramData\\Templates"},
      {"<AllUserProfile>", "C:\\Users\\Public"},
      {"<CustomUserInfo>", "42"},
      {"<Language>", "English"},
      {"<Lng>", "en"},
      {"<LngID>", "1033"},
      {"<SetupTempDir>", "C:\\Temp\\QZTMP123"},
      {"<SystemLngID>", "1031"},
      {"<BuildDate>", "2026-12-01"},
      {"<SetupExe>", "E:\\Media\\setup.exe"},
  };
  // The table of tokens is this one, in this order (the order of expansion).
  std::vector<std::string_view> tokens;
  std::set<std::string> values;
  for (const Case& c : cases) {
    tokens.push_back(c.token);
    values.insert(c.value);
  }
  EXPECT_EQ(TextMacros::Tokens(), tokens);
  // Distinct values make the per-token checks meaningful: two tokens sharing a value would pass
  // even if one read the other's source.
  ASSERT_EQ(values.size(), 48u) << "every variable has a value of its own";
  for (const Case& c : cases) {
    EXPECT_EQ(macros.Resolve(c.token), c.value) << c.token;
    EXPECT_EQ(macros.Expand(std::string("[") + c.token + "]"), std::string("[") + c.value + "]") << c.token;
  }
  // An unknown token resolves to empty, and matching ignores case.
  EXPECT_EQ(macros.Resolve("<NoSuchThing>"), "");
  EXPECT_EQ(macros.Resolve("<appname>"), "Demo");
  // The shell-folder queries pass the handle returned by the state's Owner, which the test system
  // records.
  EXPECT_EQ(p.system.lastOwner, reinterpret_cast<WindowHandle>(0x1234));  // folder queries name the wizard
}

// A temporary folder of "C:\\" is reported as "C:", without the backslash. The work folder created
// under it is "C:\\QZTMP" plus as many characters as the default work path has. <SetupTempDir> is
// whatever path the state reports.
TEST_F(TextMacrosTest, ATemporaryFolderAtADriveRootLosesItsBackslash) {
  p.system.tempPath = "C:\\";
  const WorkFolder work(p.files, "C:\\", 7);
  state.work = work.Path();
  EXPECT_EQ(macros.Resolve("<TempDir>"), "C:");
  EXPECT_EQ(work.Path().rfind("C:\\QZTMP", 0), 0u) << work.Path();
  EXPECT_EQ(work.Path().size(), std::string("C:\\QZTMP123").size());
  EXPECT_EQ(macros.Expand("<SetupTempDir>"), work.Path());
}

// With AllUsersMenu=1 the group sits under the common programs folder. An empty group name gives
// that folder itself with no trailing backslash. A Windows folder at a drive root loses its
// backslash too.
TEST_F(TextMacrosTest, ProgramGroupFollowsAllUsersMenuAndLosesOneBackslash) {
  state.controls[kIdComboBox1] = "Tools";
  p.files.AddFile("C:\\Work\\setup.ini", "[Setup]\r\nAllUsersMenu=1\r\n");
  EXPECT_EQ(macros.Resolve("<ProgramGroup>"), "C:\\ProgramData\\Start Menu\\Programs\\Tools");
  state.controls[kIdComboBox1] = "";
  EXPECT_EQ(macros.Resolve("<ProgramGroup>"), "C:\\ProgramData\\Start Menu\\Programs");
  p.system.windowsFolder = "C:\\";
  EXPECT_EQ(macros.Resolve("<WindowsDir>"), "C:");
}

// A trailing backslash on the registry AppData value is not doubled when the Quick Launch tail is
// appended. With no registry values at all, the token resolves to empty.
TEST_F(TextMacrosTest, QuickLaunchIsEmptyWithoutTheAppDataValueAndDoesNotDoubleTheBackslash) {
  const char* shellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  p.registry.Set(RegistryRoot::CurrentUser, shellFolders, "AppData", "C:\\AD\\");
  EXPECT_EQ(macros.Resolve("<QuickLaunch>"), "C:\\AD\\Microsoft\\Internet Explorer\\Quick Launch");
  p.registry.Clear();
  EXPECT_EQ(macros.Resolve("<QuickLaunch>"), "");
}

// The destination is reset to a single trailing backslash so that "<installdir>\\x" shows exactly
// one separator.
TEST_F(TextMacrosTest, ExpandsInOrderWithoutRegardToCase) {
  state.controls[kIdEdit1] = "C:\\Program Files\\Demo\\";
  // Entries are "name?value"; <Tool> and <Late> hold built-in tokens, which the cases show being
  // replaced in the output.
  state.variables = {"<Tool>?<InstallDir>\\tool.exe", "Demo?Sample", "noquestionmark", "?empty name",
                     "<Desktop>?mine", "<Late>?<AppName>", "<\xC4pfel>?apple", "<a\xF7" "b>?divided",
                     "\x9A" "ef?boss"};
  struct Case {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"Run <tool>", "Run C:\\Program Files\\Demo\\tool.exe"},  // a user variable's value is expanded further
      {"<installdir>\\x", "C:\\Program Files\\Demo\\x"},
      {"<DESKTOP> and <Desktop>", "mine and mine"},  // a user variable takes the built-in's place
      {"demo and DEMO", "Sample and Sample"},         // a bare word as a name, whatever its case
      {"<Late>", "Demo"},
      {"one<#>two", "one\r\ntwo"},
      {"one<#><#>two", "one\r\n\r\ntwo"},
      {"<AppName", "<AppName"},
      {"<>", "<>"},
      {"<Unknown>", "<Unknown>"},
      {"", ""},
      {"100% <AppVersion>", "100% 1.0"},
      // Case as the system's code page has it (1252 in the double), not
      // only A-Z; the division sign is not the small multiplication sign.
      {"<\xE4pfel> and <\xC4PFEL>", "apple and apple"},
      {"<A\xF7" "B>", "divided"},
      {"<a\xD7" "b>", "<a\xD7" "b>"},
      {"\x8A" "EF", "boss"},
  };
  // <#> becomes CRLF at each occurrence. An unclosed "<AppName", an empty "<>" and unknown tokens
  // are left as written, and a percent sign is plain text here.
  for (const Case& c : cases) EXPECT_EQ(macros.Expand(c.text), c.expanded) << c.text;
}

// CompanyName is 2047 x's and AppVersion is 157 copies of it, or 321,379 characters. AppName is
// 170 of those, about 54.6 million. 227 AppName tokens would then make about 12.4 billion
// characters, yet the result is exactly kMaxTextLength x's.
TEST_F(TextMacrosTest, ChainedExpansionStopsGrowingAtTheTextBound) {
  // Each built-in value is expanded again by the tokens after it: without a
  // bound this title would take gigabytes.
  p.files.AddFile("C:\\Work\\setup.ini", "[Setup]\r\nAppName=" + Repeat("<AppVersion>", 170) +
                                             "\r\nAppVersion=" + Repeat("<CompanyName>", 157) +
                                             "\r\nCompanyName=" + std::string(2047, 'x') + "\r\n");
  EXPECT_EQ(macros.Expand(Repeat("<AppName>", 227)), std::string(kMaxTextLength, 'x'));
  // User variables that feed each other are cut the same way.
  state.variables = {"x?xxxxxxxxxx", "x?xxxxxxxxxx", "x?xxxxxxxxxx", "x?xxxxxxxxxx", "x?xxxxxxxxxx"};
  // Each of the five entries named x replaces every x with ten. The expected size shows the growth
  // is cut exactly at the bound.
  EXPECT_EQ(macros.Expand("x<#>").size(), kMaxTextLength);
  // Text already longer than the bound is cut to it even with nothing to replace.
  EXPECT_EQ(macros.Expand(std::string(kMaxTextLength + 100, 'y')).size(), kMaxTextLength);
}

// A source that throws leaves only its own token unexpanded, and Expand itself does not throw.
// With controls failing, <InstallDir> stays literal while <AppName> from the configuration still
// resolves.
TEST_F(TextMacrosTest, AFailingValueLeavesItsTokenAndNothingEscapes) {
  state.failControls = true;
  EXPECT_EQ(macros.Expand("<InstallDir> of <AppName>"), "<InstallDir> of Demo");
  state.failVariables = true;
  // With the variable list throwing too, built-ins and <#> are still processed. <UserName> stays
  // because it is read from a control, which still fails.
  EXPECT_EQ(macros.Expand("<UserName>, <AppName><#>"), "<UserName>, Demo\r\n");
}

// <WindowsDir> is third in the table, before <InstallDir>, so it stays literal inside the value.
// <AppName> comes later and is replaced.
TEST_F(TextMacrosTest, ABuiltInValueIsExpandedFurtherOnlyByTokensLaterInTheTable) {
  // <InstallDir> (10th) holds an earlier and a later token.
  state.controls[kIdEdit1] = "<WindowsDir>\\<AppName>";
  EXPECT_EQ(macros.Expand("<InstallDir>"), "<WindowsDir>\\Demo");
}

// The platform counters show that text without tokens reads no registry, shell folder or profile.
// A single <Desktop> then costs exactly one shell query.
TEST_F(TextMacrosTest, ValuesAreOnlyComputedForTokensThatOccur) {
  const int registryReads = p.registry.reads, shellQueries = p.system.shellQueries, profileReads = p.profile.reads;
  EXPECT_EQ(macros.Expand("plain text, no variables<#>"), "plain text, no variables\r\n");
  EXPECT_EQ(p.registry.reads, registryReads);
  EXPECT_EQ(p.system.shellQueries, shellQueries);
  EXPECT_EQ(p.profile.reads, profileReads);
  macros.Expand("<Desktop>");
  EXPECT_EQ(p.system.shellQueries, shellQueries + 1);
}

// FormatMessage fills a format with one string argument. %s, %S and %0:s all take it, and the
// indexed form may repeat. Width, "-" for left alignment and precision apply, %% gives a percent
// sign and <#> gives CRLF.
TEST(FormatMessage, PutsTheOneArgumentIn) {
  struct Case {
    const char* text;
    const char* argument;
    const char* formatted;
  } cases[] = {
      {"File %s exists.", "C:\\a.txt", "File C:\\a.txt exists."},
      {"No argument here.", "x", "No argument here."},
      {"100%% sure: %s", "yes", "100% sure: yes"},
      {"Line one<#>%s", "", "Line one\r\n"},
      {"[%5s]", "ab", "[   ab]"},
      {"[%-5s]", "ab", "[ab   ]"},
      {"%.2s", "abcdef", "ab"},
      {"%0:s and %0:s", "x", "x and x"},
      {"%S", "x", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMessage(c.text, c.argument), c.formatted) << c.text;
  // Anything needing a second argument or a non-string conversion throws EFormatError. So do a
  // width taken from the arguments with "*" and a trailing lone percent sign.
  for (const char* bad : {"%s and %s", "%d", "%", "trailing %", "%x", "%1:s", "%*s"})
    EXPECT_THROW(FormatMessage(bad, "a"), EFormatError) << bad;
}

// Widths and precisions up to 32767 are accepted, and 32768 or more is refused, including values
// beyond any signed 64-bit integer. So "%32767s" pads "ab" with 32765 spaces.
TEST(FormatMessage, RefusesWidthsAndPrecisionsItCannotHonourAndBoundsItsResult) {
  // A language text that asks for gigabytes, or for more than any number holds.
  for (const char* bad : {"%5555555555s", "%9999999999999999999s", "%.99999999999999999999s", "%32768s", "[%-40000s]",
                          "%0:.32768s"})
    EXPECT_THROW(FormatMessage(bad, "a"), EFormatError) << bad;
  EXPECT_EQ(FormatMessage("%32767s", "ab"), std::string(32765, ' ') + "ab");
  EXPECT_EQ(FormatMessage("%.32767s", "ab"), "ab");
  // The one argument, used again and again, grows no further than the bound.
  EXPECT_EQ(FormatMessage(Repeat("%0:s", 600), std::string(100, 'a')), std::string(kMaxTextLength, 'a'));
  // 600 uses of a 100-character argument would make 60,000 characters, and three 30000-wide fields
  // would make 90,000. Both results stop at kMaxTextLength.
  EXPECT_EQ(FormatMessage(Repeat("%0:-30000s", 3), "a").size(), kMaxTextLength);
}

}  // namespace
}  // namespace qz
