/*
 * Runs the setup wizard form on a test platform with a package built from one setup.ini and any
 * number of .lng files. The tests check which language is selected, how its texts reach the
 * caption, labels and buttons, and how a package with no language file ends. Start serializes a
 * fake cabinet holding setup.ini, two bitmaps and one entry per language, writes it into the
 * program's own file, and runs the form. If the program ends, its exit code is kept rather than
 * failing the test.
 */
#include <gtest/gtest.h>

#include "model/ControlIds.h"
#include "app/Form1.h"
#include "doubles/PackageBytes.h"
#include "doubles/TestPlatform.h"

namespace qz {
namespace {

using test::FakeCabinet;
using test::FakeEntry;

// No earlier installation is looked for.
std::string SetupIni(const std::string& keys) { return "[Setup]\r\nDisableUpdate=0\r\nDialogWelcome=1\r\n" + keys; }

// In the expectations below, "<#>" in a Language text becomes a line break and "<AppName>" takes
// the application name. Title 0 becomes the window caption and the application title, and Buttons
// 1 is the Next caption.
std::string Language(const std::string& id, const std::string& title, const std::string& next) {
  return "[Info]\r\nid=" + id + "\r\n[Title]\r\n0=" + title + "\r\n[Language]\r\n0=Pick<#>one\r\n1=<AppName>\r\n" +
         "[Buttons]\r\n0=Back\r\n1=" + next + "\r\n2=Cancel\r\n";
}

class LanguageTest : public ::testing::Test {
 protected:
  test::TestPlatform p;
  // Members are initialized in declaration order, so p and services exist before the form is
  // constructed from services.
  Platform services = p.Services();
  TForm1 form{services};
  // Empty unless the program ended during Start.
  std::optional<int> exitCode;

  // Starts the program with a package holding the given setup.ini and
  // language files.
  void Start(const std::string& setupIni, const std::vector<std::pair<std::string, std::string>>& languages) {
    FakeCabinet support{"", {{"setup.ini", setupIni}, {"qzwizard.bmp", "BM"}, {"qzheader.bmp", "BM"}}};
    for (const auto& [name, text] : languages) support.entries.push_back({name + ".lng", text});
    const std::string cabinet = support.Serialize();
    p.files.AddFolder("C:\\Temp");
    p.files.AddFile(p.process.programPath, test::ProgramFileBytes(253440, cabinet, ""));
    try {
      p.windows.RunForm(form, FormDesign{kWizardWindowClass, "Setup", 500, 362});
    } catch (const test::ProcessTerminated& end) {
      exitCode = end.exitCode;
    }
  }
  std::string Selected() { return form.C(kIdComboLng).Text(); }
};

// Two languages listed in this order with the ids 1033 and 1031. Auto-detection compares these ids
// with the system language.
const std::vector<std::pair<std::string, std::string>> kTwo = {
    {"Alpha", Language("1033", "Alpha <AppName>", "Next A")}, {"Beta", Language("1031", "Beta <AppName>", "Next B")}};

TEST_F(LanguageTest, TheDefaultLanguageIsChosenAndApplied) {
  Start(SetupIni("AppName=Demo\r\nDefaultLanguage=Beta\r\n"), kTwo);
  ASSERT_EQ(exitCode, std::nullopt);
  EXPECT_EQ(form.C(kIdComboLng).Items(), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(Selected(), "Beta");
  // "Beta <AppName>" with AppName=Demo gives "Beta Demo" for both the caption and the application
  // title.
  EXPECT_EQ(p.windows.caption, "Beta Demo");
  EXPECT_EQ(p.windows.applicationTitle, "Beta Demo");
  EXPECT_EQ(form.C(kIdLabel1).Text(), "Pick\r\none");
  EXPECT_EQ(form.C(kIdLabel2).Text(), "Demo");
  EXPECT_EQ(form.C(kIdBtnNext).Text(), "Next B");
  // The selected language is read from <name>.lng inside the work folder.
  EXPECT_EQ(form.Language()->Path(), form.Work().Path() + "\\Beta.lng");
}

TEST_F(LanguageTest, SelectionRules) {
  // Trace of the cases: "beta" does not match "Beta", so the first entry is taken. With no
  // default, a language named English wins over the first entry. System language 1033 matches
  // Alpha's id. 1036 matches no id, so the default stays. Two files with id 1031 leave the later
  // one, C.
  struct Case {
    const char* what;
    std::string setup;
    std::uint16_t systemLanguage;
    std::vector<std::pair<std::string, std::string>> languages;
    const char* selected;
  } cases[] = {
      {"default matched case-sensitively, else the first", SetupIni("DefaultLanguage=beta\r\n"), 1033, kTwo,
       "Alpha"},
      {"missing default language falls back to English", SetupIni(""), 1033,
       {{"Alpha", Language("1", "A", "")}, {"English", Language("2", "E", "")}}, "English"},
      {"auto-detection by the system's language", SetupIni("DefaultLanguage=Beta\r\nAutoDetectLanguage=1\r\n"),
       1033, kTwo, "Alpha"},
      {"auto-detection without a match keeps the default",
       SetupIni("DefaultLanguage=Beta\r\nAutoDetectLanguage=1\r\n"), 1036, kTwo, "Beta"},
      {"the last of equal ids wins", SetupIni("AutoDetectLanguage=1\r\n"), 1031,
       {{"A", Language("1031", "", "")}, {"B", Language("1033", "", "")}, {"C", Language("1031", "", "")}}, "C"},
  };
  // Each case builds a fresh platform, because the system language must be set before Services and
  // the form are created. There is no catch here, so a case that ends the program fails the test.
  for (const Case& c : cases) {
    test::TestPlatform fresh;
    fresh.system.langId = c.systemLanguage;
    Platform s = fresh.Services();
    TForm1 f(s);
    FakeCabinet support{"", {{"setup.ini", c.setup}, {"qzwizard.bmp", "BM"}, {"qzheader.bmp", "BM"}}};
    for (const auto& [name, text] : c.languages) support.entries.push_back({name + ".lng", text});
    const std::string cabinet = support.Serialize();
    fresh.files.AddFolder("C:\\Temp");
    fresh.files.AddFile(fresh.process.programPath, test::ProgramFileBytes(253440, cabinet, ""));
    fresh.windows.RunForm(f, FormDesign{kWizardWindowClass, "Setup", 500, 362});
    EXPECT_EQ(f.C(kIdComboLng).Text(), c.selected) << c.what;
  }
}

TEST_F(LanguageTest, NoLanguageFileIsACorruptedPackage) {
  Start(SetupIni(""), {});
  // With no .lng file the package counts as corrupted: exactly one message box, an exit before
  // installing, and a single path left below C:\Temp.
  EXPECT_EQ(exitCode, exit_code::kEndedBeforeInstall);
  ASSERT_EQ(p.dialogs.shown.size(), 1u);
  EXPECT_EQ(p.dialogs.shown[0].text, "The setup file is corrupted.");
  EXPECT_EQ(p.files.PathsBelow("C:\\Temp").size(), 1u);
}

TEST_F(LanguageTest, ChangingTheLanguageAppliesItAtOnce) {
  Start(SetupIni("AppName=Demo\r\nDefaultLanguage=Alpha\r\n"), kTwo);
  // Acts as the user would: the list is made visible, item 1 (Beta) is picked, and the form is
  // told of the change. The new language applies at once and the focus stays on the list.
  auto* list = p.windows.controls.at(kIdComboLng);
  list->SetVisible(true);
  list->SetItemIndex(1);
  form.Changed(kIdComboLng);
  EXPECT_EQ(p.windows.caption, "Beta Demo");
  EXPECT_EQ(form.C(kIdBtnNext).Text(), "Next B");
  EXPECT_EQ(form.Language()->Path(), form.Work().Path() + "\\Beta.lng");
  EXPECT_TRUE(list->Focused());
}

}  // namespace
}  // namespace qz
