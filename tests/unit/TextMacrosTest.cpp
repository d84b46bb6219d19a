#include <gtest/gtest.h>

#include <map>

#include "app/ControlIds.h"
#include "doubles/TestPlatform.h"
#include "package/SetupConfig.h"
#include "package/TextMacros.h"

namespace qz {
namespace {

struct FakeState : IMacroState {
  std::map<int, std::string> controls;
  std::optional<SetupConfig> config;
  std::optional<IniFile> language;
  std::vector<std::string> variables;
  std::string work = "C:\\Temp\\QZTMP123";
  std::string ControlText(int id) override { return controls.count(id) ? controls[id] : std::string(); }
  const SetupConfig* Config() override { return config ? &*config : nullptr; }
  const IniFile* Language() override { return language ? &*language : nullptr; }
  const std::vector<std::string>& UserVariables() override { return variables; }
  std::string WorkFolderPath() override { return work; }
  WindowHandle Owner() override { return reinterpret_cast<WindowHandle>(0x1234); }
};

class TextMacrosTest : public ::testing::Test {
 protected:
  test::TestPlatform p;
  Platform services = p.Services();
  FakeState state;
  TextMacros macros{services, state};

  void SetUp() override {
    p.files.AddFile("C:\\Work\\setup.ini",
                    "[Setup]\r\nAppName=Demo\r\nAppVersion=1.0\r\nCompanyName=Acme\r\nWebSite=w\r\nSupportLink=s\r\n"
                    "BuildDate=2026-12-01\r\nAllUsersMenu=0\r\n");
    p.files.AddFile("C:\\Work\\English.lng", "[Info]\r\nid=1033\r\nlng=en\r\n");
    state.config.emplace(p.profile, "C:\\Work\\setup.ini");
    state.language.emplace(p.profile, "C:\\Work\\English.lng");
    p.process.programPath = "D:\\Media\\setup.exe";
    p.system.folders = {{csidl::kDesktop, "C:\\Users\\ann\\Desktop"},
                        {csidl::kPrograms, "C:\\Users\\ann\\Start Menu\\Programs"},
                        {csidl::kCommonPrograms, "C:\\ProgramData\\Start Menu\\Programs"},
                        {csidl::kCommonDesktop, "C:\\Users\\Public\\Desktop"},
                        {csidl::kFonts, "C:\\WINDOWS\\Fonts\\"},
                        {csidl::kAppData, "C:\\Users\\ann\\AppData"}};
    const char* shellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    p.registry.Set(RegistryRoot::CurrentUser, shellFolders, "AppData", "C:\\Users\\ann\\AppData\\Roaming");
    p.registry.Set(RegistryRoot::CurrentUser, shellFolders, "Local AppData", "C:\\Users\\ann\\Local");
    p.registry.Set(RegistryRoot::LocalMachine, shellFolders, "Common AppData", "C:\\ProgramData");
    p.registry.Set(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                   "C:\\Program Files");
    state.controls = {{kIdEdit1, "C:\\Program Files\\Demo\\"}, {kIdComboBox1, "Demo"},  {kIdEUser, "Ann"},
                      {kIdECompany, "Acme Ltd"},                  {kIdECustomInfo, "42"}, {kIdComboLng, "English"}};
  }
};

TEST_F(TextMacrosTest, ResolvesEachVariableFromItsSource) {
  struct Case {
    const char* token;
    const char* value;
  } cases[] = {
      {"<ProgramFiles>", "C:\\Program Files"},
      {"<CommonFiles>", ""},
      {"<WindowsDir>", "C:\\WINDOWS"},
      {"<SystemDir>", "C:\\WINDOWS\\system32"},
      {"<TempDir>", "C:\\Temp"},
      {"<FontsDir>", "C:\\WINDOWS\\Fonts"},
      {"<MyDocuments>", ""},
      {"<SystemDrive>", "C:"},
      {"<CurrentDir>", "D:\\Media"},
      {"<InstallDir>", "C:\\Program Files\\Demo"},
      {"<UserProfile>", "C:\\Users\\ann"},
      {"<Desktop>", "C:\\Users\\ann\\Desktop"},
      {"<ProgramGroup>", "C:\\Users\\ann\\Start Menu\\Programs\\Demo"},
      {"<QuickLaunch>", "C:\\Users\\ann\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch"},
      {"<AppName>", "Demo"},
      {"<AppVersion>", "1.0"},
      {"<CompanyName>", "Acme"},
      {"<UserName>", "Ann"},
      {"<UserCompany>", "Acme Ltd"},
      {"<Date>", "12.12.2026"},
      {"<LocalAppData>", "C:\\Users\\ann\\Local"},
      {"<CommonAppData>", "C:\\ProgramData"},
      {"<AllUserProfile>", "C:\\Users\\Public"},
      {"<CustomUserInfo>", "42"},
      {"<Language>", "English"},
      {"<Lng>", "en"},
      {"<LngID>", "1033"},
      {"<SetupTempDir>", "C:\\Temp\\QZTMP123"},
      {"<SystemLngID>", "1033"},
      {"<BuildDate>", "2026-12-01"},
      {"<SetupExe>", "D:\\Media\\setup.exe"},
      {"<NoSuchThing>", ""},
      {"<appname>", "Demo"},
  };
  for (const Case& c : cases) EXPECT_EQ(macros.Resolve(c.token), c.value) << c.token;
  EXPECT_EQ(TextMacros::Tokens().size(), 48u);
  EXPECT_EQ(p.system.lastOwner, reinterpret_cast<WindowHandle>(0x1234));  // folder queries name the wizard
}

TEST_F(TextMacrosTest, ProgramGroupFollowsAllUsersMenuAndLosesOneBackslash) {
  state.controls[kIdComboBox1] = "Tools";
  p.files.AddFile("C:\\Work\\setup.ini", "[Setup]\r\nAllUsersMenu=1\r\n");
  EXPECT_EQ(macros.Resolve("<ProgramGroup>"), "C:\\ProgramData\\Start Menu\\Programs\\Tools");
  state.controls[kIdComboBox1] = "";
  EXPECT_EQ(macros.Resolve("<ProgramGroup>"), "C:\\ProgramData\\Start Menu\\Programs");
  p.system.windowsFolder = "C:\\";
  EXPECT_EQ(macros.Resolve("<WindowsDir>"), "C:");
}

TEST_F(TextMacrosTest, QuickLaunchIsEmptyWithoutTheAppDataValueAndDoesNotDoubleTheBackslash) {
  const char* shellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  p.registry.Set(RegistryRoot::CurrentUser, shellFolders, "AppData", "C:\\AD\\");
  EXPECT_EQ(macros.Resolve("<QuickLaunch>"), "C:\\AD\\Microsoft\\Internet Explorer\\Quick Launch");
  p.registry.Clear();
  EXPECT_EQ(macros.Resolve("<QuickLaunch>"), "");
}

TEST_F(TextMacrosTest, ExpandsInOrderWithoutRegardToCase) {
  state.variables = {"<Tool>?<InstallDir>\\tool.exe", "Demo?Sample", "noquestionmark", "?empty name",
                     "<Desktop>?mine", "<Late>?<AppName>"};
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
  };
  for (const Case& c : cases) EXPECT_EQ(macros.Expand(c.text), c.expanded) << c.text;
}

TEST_F(TextMacrosTest, ABuiltInValueIsExpandedFurtherOnlyByTokensLaterInTheTable) {
  // <InstallDir> (10th) holds an earlier and a later token.
  state.controls[kIdEdit1] = "<WindowsDir>\\<AppName>";
  EXPECT_EQ(macros.Expand("<InstallDir>"), "<WindowsDir>\\Demo");
}

TEST_F(TextMacrosTest, ValuesAreOnlyComputedForTokensThatOccur) {
  const int registryReads = p.registry.reads, shellQueries = p.system.shellQueries, profileReads = p.profile.reads;
  EXPECT_EQ(macros.Expand("plain text, no variables<#>"), "plain text, no variables\r\n");
  EXPECT_EQ(p.registry.reads, registryReads);
  EXPECT_EQ(p.system.shellQueries, shellQueries);
  EXPECT_EQ(p.profile.reads, profileReads);
  macros.Expand("<Desktop>");
  EXPECT_EQ(p.system.shellQueries, shellQueries + 1);
}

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
  for (const char* bad : {"%s and %s", "%d", "%", "trailing %", "%x", "%1:s"})
    EXPECT_THROW(FormatMessage(bad, "a"), EFormatError) << bad;
}

}  // namespace
}  // namespace qz
