// The configuration and text services against the real profile API, the
// real registry and the real shell folders of a Wine prefix.
#include <map>

#include "platform/win32/WinApi.h"

#include "TestSupport.h"
#include "model/ControlIds.h"
#include "package/SetupConfig.h"
#include "package/TextMacros.h"
#include "platform/win32/Win32Platform.h"

namespace {

using qzt::SandboxTest;

// Each test gets the sandbox folder through Path.
class ProfileTest : public SandboxTest {};

TEST_F(ProfileTest, ReadsLikeTheConfigurationNeeds) {
  const std::string path = Path("setup.ini");
  // "0x10" must read as 16 and Admin=2 as true. Long is 3000 characters, past what a read returns.
  // The Shortcuts keys are out of order, to check that a section keeps file order.
  qzt::WriteBytes(path, "; a comment\r\n[setup]\r\nappname = Demo App \r\nFilesCount=0x10\r\nAdmin=2\r\n"
                        "Long=" + std::string(3000, 'x') + "\r\n[Shortcuts]\r\n2=c\r\n0=a\r\n1=b\r\n"
                        "[Quoted]\r\nq=\"in quotes\"\r\n");
  qz::Win32Profile profile;
  const qz::SetupConfig config(profile, path);
  EXPECT_EQ(config.AppName(), "Demo App");
  EXPECT_EQ(config.FilesCount(), 16);
  EXPECT_TRUE(config.Admin());
  // Section and key names match whatever their case, and the 3000-character value comes back cut
  // to 2047 characters.
  EXPECT_EQ(config.ReadString("SETUP", "long", "").size(), 2047u);
  EXPECT_EQ(config.ReadString("Setup", "Missing", "fallback"), "fallback");
  EXPECT_EQ(config.ReadString("Setup", "AppName", "fallback"), "Demo App");
  // ReadSection gives the keys in file order (2, 0, 1), not sorted.
  EXPECT_EQ(config.ReadSection("shortcuts"), (std::vector<std::string>{"2", "0", "1"}));
  EXPECT_TRUE(config.SectionExists("Shortcuts"));
  EXPECT_FALSE(config.SectionExists("Registry"));
  EXPECT_EQ(config.ReadString("Quoted", "q", ""), "in quotes");
  EXPECT_TRUE(config.DisableUpdate());  // missing: its default

  // With no file at all, reads give the defaults and a section lists nothing.
  const qz::SetupConfig missing(profile, Path("nothing.ini"));
  EXPECT_EQ(missing.DefaultLanguage(), "English");
  EXPECT_TRUE(missing.ReadSection("Setup").empty());
}

TEST_F(ProfileTest, WritesAndReportsAFailedWrite) {
  qz::Win32Profile profile;
  qz::IniFile record(profile, Path("Uninstall.ini"));
  record.WriteString("General", "AppName", "Demo");
  EXPECT_EQ(record.ReadString("general", "appname", ""), "Demo");
  // The folder does not exist, so the write fails, and that must surface as qz::Error rather than
  // pass silently.
  qz::IniFile nowhere(profile, Path("no such folder\\Uninstall.ini"));
  EXPECT_THROW(nowhere.WriteString("General", "AppName", "Demo"), qz::Error);
}

struct State : qz::IMacroState {
  std::map<int, std::string> controls;
  std::vector<std::string> variables;
  // count is checked first so that asking for an unknown id returns empty without inserting it
  // into the map.
  std::string ControlText(int id) override { return controls.count(id) ? controls[id] : std::string(); }
  const qz::SetupConfig* Config() override { return nullptr; }
  const qz::IniFile* Language() override { return nullptr; }
  const std::vector<std::string>& UserVariables() override { return variables; }
  std::string WorkFolderPath() override { return "C:\\work"; }
  qz::WindowHandle Owner() override { return nullptr; }
};

TEST(TextMacrosOnWindows, FolderVariablesAreRealFoldersWithoutTrailingBackslash) {
  qz::Win32Platform real;
  qz::Platform platform = real.Services();
  State state;
  qz::TextMacros macros(platform, state);
  for (const char* token : {"<ProgramFiles>", "<CommonFiles>", "<WindowsDir>", "<SystemDir>", "<TempDir>",
                            "<FontsDir>", "<MyDocuments>", "<AppData>", "<Desktop>", "<StartMenu>", "<ProgramsMenu>",
                            "<StartUp>", "<CommonDesktop>", "<CommonStartMenu>", "<CommonProgramsMenu>",
                            "<CommonStartUp>", "<UserProfile>", "<AllUserProfile>", "<LocalAppData>",
                            "<CommonAppData>", "<CurrentDir>", "<SentTo>", "<Templates>", "<Favorites>"}) {
    const std::string value = macros.Resolve(token);
    // Every folder macro must name a folder that exists, with no trailing backslash.
    ASSERT_FALSE(value.empty()) << token;
    EXPECT_NE(value.back(), '\\') << token << " = " << value;
    EXPECT_TRUE(qzt::FolderExists(value)) << token << " = " << value;
  }
  // For a WindowsDir of "C:\windows", SystemDrive must be "C:".
  EXPECT_EQ(macros.Resolve("<SystemDrive>"), macros.Resolve("<WindowsDir>").substr(0, 2));
  EXPECT_EQ(macros.Resolve("<SetupExe>"), qzt::Config().exePath);
  EXPECT_EQ(std::to_string(GetSystemDefaultLangID()), macros.Resolve("<SystemLngID>"));
  EXPECT_FALSE(macros.Resolve("<Date>").empty());
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // GetTempPathA ends its path with a backslash and the macro drops it, so one is added back to
  // compare.
  EXPECT_EQ(macros.Resolve("<TempDir>") + "\\", temp);
  const std::string quickLaunch = macros.Resolve("<QuickLaunch>");
  EXPECT_NE(quickLaunch.find("\\Microsoft\\Internet Explorer\\Quick Launch"), std::string::npos) << quickLaunch;

  state.controls[qz::kIdComboBox1] = "Demo";
  // ProgramGroup joins ProgramsMenu and the text of combo box 1, here "Demo".
  EXPECT_EQ(macros.Expand("<ProgramGroup>"), macros.Resolve("<ProgramsMenu>") + "\\Demo");
}

TEST(TextMacrosOnWindows, NamesCompareAsTheCodePageUpperCasesThem) {
  if (GetACP() != 1252) GTEST_SKIP() << "the texts are in code page 1252, the prefix uses " << GetACP();
  qz::Win32Platform real;
  qz::Platform platform = real.Services();
  State state;
  // Each user variable is written as "<name>?value". The escapes are code-page 1252 bytes, so the
  // test only means something under that code page.
  state.variables = {"<\xC4pfel>?apple", "<a\xF7" "b>?divided"};
  qz::TextMacros macros(platform, state);
  // Names match when the code page upper-cases them alike. The last name differs by a byte that is
  // no case pair of the variable's, so it stays as written.
  EXPECT_EQ(macros.Expand("<\xE4pfel> <\xC4PFEL> <A\xF7" "B> <a\xD7" "b>"), "apple apple divided <a\xD7" "b>");
}

}  // namespace
