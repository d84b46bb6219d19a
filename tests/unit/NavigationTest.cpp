// The wizard's pages and navigation as rows of steps: each row a user's
// action and what must hold after it.
#include <gtest/gtest.h>

#include "WizardHarness.h"
#include "app/Navigation.h"

namespace qz {
namespace {

using test::WizardHarness;

// One row: an action, then the page, Next's caption, Back's visibility and Next's enabled state
// expected after it. A row can also name the focused control and the text of the one message box
// the action showed.
struct Step {
  const char* what;
  std::function<bool(WizardHarness&)> action;  // false: the program ended
  int page;
  const char* next;         // Next's caption
  bool back;                // Back visible
  bool nextEnabled;
  int focused = 0;          // 0: not checked
  const char* box = nullptr;  // text of the message box the step showed
};

// Checks the state as it stands, such as just after Start.
bool Nothing(WizardHarness&) { return true; }
bool Next(WizardHarness& h) { return h.Next(); }
bool Back(WizardHarness& h) { return h.Back(); }
// The helpers turn an id, key or text into an action. Type and Focus change the control directly
// and cannot end the program, so they return true.
auto Click(int id) {
  return [id](WizardHarness& h) { return h.Click(id); };
}
auto Type(int id, const char* text) {
  return [id, text](WizardHarness& h) {
    h.C(id).SetText(text);
    return true;
  };
}
auto Press(FormKey key) {
  return [key](WizardHarness& h) { return h.Press(key); };
}
auto Focus(int id) {
  return [id](WizardHarness& h) {
    h.C(id).SetFocus();
    return true;
  };
}

// Counts the boxes before each action. A row without a box text then fails if the action showed
// any box, so an unexpected warning does not pass unnoticed.
void RunSteps(WizardHarness& h, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::size_t boxes = h.p.dialogs.shown.size();
    // ASSERT returns from RunSteps at once, because the later rows assume the program still runs.
    ASSERT_TRUE(step.action(h)) << "the program ended";
    EXPECT_EQ(h.Page(), step.page);
    EXPECT_EQ(h.Text(kIdBtnNext), step.next);
    EXPECT_EQ(h.Visible(kIdBtnBack), step.back);
    EXPECT_EQ(h.C(kIdBtnNext).Enabled(), step.nextEnabled);
    if (step.focused) {
      EXPECT_EQ(h.Focused(), step.focused);
    }
    if (step.box) {
      // Asserted first, so LastBox is never compared with a box left from an earlier row.
      ASSERT_EQ(h.p.dialogs.shown.size(), boxes + 1);
      EXPECT_EQ(h.LastBox(), step.box);
    } else {
      EXPECT_EQ(h.p.dialogs.shown.size(), boxes);
    }
  }
}

TEST(NavigationTest, EveryPageForthAndBackWithTheInstallCaptionAndNoBackOnTheFirst) {
  WizardHarness h;
  // Every page is enabled. A second language makes page 1, the language page, appear.
  h.setup = std::string(test::kNoEarlier) + test::kAllPages + "FilesSize=1000\r\nProgramGroup=Demo\r\n";
  h.languages.push_back({"Other", test::LanguageText("Other")});
  ASSERT_TRUE(h.Start());
  // Page 1 hides Back. The licence page shows "I Agree" and the ready page "Install". The
  // user-information row leaves focus unchecked.
  RunSteps(h, {
                  {"first activation", Nothing, 1, "English Next", false, true, kIdBtnNext},
                  {"welcome", Next, 2, "English Next", true, true, kIdBtnNext},
                  {"licence", Next, 3, "English I Agree", true, true, kIdBtnNext},
                  {"readme", Next, 4, "English Next", true, true, kIdBtnNext},
                  {"user information", Next, 5, "English Next", true, true},
                  {"destination", Next, 6, "English Next", true, true, kIdBtnNext},
                  {"start menu", Next, 7, "English Next", true, true, kIdBtnNext},
                  {"ready offers to install", Next, 8, "English Install", true, true, kIdBtnNext},
                  {"back to the start menu", Back, 7, "English Next", true, true},
                  {"back to the destination", Back, 6, "English Next", true, true},
                  {"back to page 1", [](WizardHarness& h) {
                     // Five steps back from page 6 reach page 1 (6, 5, 4, 3, 2, 1). The return
                     // values are not checked here; the row's expectations are.
                     for (int i = 0; i < 5; ++i) h.Back();
                     return true;
                   },
                   1, "English Next", false, true},
              });
  // Install was never pressed, so the installer did not run.
  EXPECT_EQ(h.installer.runs, 0);
}

TEST(NavigationTest, DisabledPagesAreSkippedInTheDirectionOfTravel) {
  WizardHarness h;
  // One language turns page 1 off, and licence, user information and start menu are off too.
  h.setup = std::string(test::kNoEarlier) +
            "DialogWelcome=1\r\nDialogReadme=1\r\nDialogDestinationFolder=1\r\nDialogReady=1\r\nDialogFinish=1\r\n";
  ASSERT_TRUE(h.Start());
  // Skipping works both ways, and Back hides on the welcome page, the first shown, not only on
  // page 1.
  RunSteps(h, {
                  {"one language: page 1 is off, welcome first", Nothing, 2, "English Next", false, true},
                  {"licence skipped", Next, 4, "English Next", true, true},
                  {"user information skipped", Next, 6, "English Next", true, true},
                  {"start menu skipped", Next, 8, "English Install", true, true},
                  {"back over the start menu", Back, 6, "English Next", true, true},
                  {"back over the user information", Back, 4, "English Next", true, true},
                  {"back over the licence", Back, 2, "English Next", false, true},
              });
}

TEST(NavigationTest, OnlyTheDestinationPageOffersToInstallWithoutBack) {
  WizardHarness h;
  h.setup = std::string(test::kNoEarlier) + "DialogDestinationFolder=1\r\n";
  ASSERT_TRUE(h.Start());
  // The destination is the only page, so it is both first and last: Install, and no Back.
  RunSteps(h, {{"destination alone", Nothing, 6, "English Install", false, true, kIdBtnNext}});
}

TEST(NavigationTest, LicenceWithAndWithoutTheAcceptanceBox) {
  WizardHarness h;
  // AcceptAgreement makes the user tick a box before Next is enabled. The caption stays Next
  // rather than I Agree.
  h.setup = std::string(test::kNoEarlier) + "DialogLicense=1\r\nDialogReady=1\r\nAcceptAgreement=1\r\n";
  ASSERT_TRUE(h.Start());
  // Unticking disables Next again. Coming back from the ready page clears the tick, so the licence
  // must be accepted once more.
  RunSteps(h, {
                  {"must accept", Nothing, 3, "English Next", false, false, kIdCheckBox1},
                  {"accepted", Click(kIdCheckBox1), 3, "English Next", false, true, kIdBtnNext},
                  {"withdrawn", Click(kIdCheckBox1), 3, "English Next", false, false},
                  {"accepted again", Click(kIdCheckBox1), 3, "English Next", false, true},
                  {"on to ready", Next, 8, "English Install", true, true},
                  {"back: accept once more", Back, 3, "English Next", false, false},
              });
  EXPECT_TRUE(h.Visible(kIdCheckBox1));
  EXPECT_FALSE(h.C(kIdCheckBox1).Checked());
  EXPECT_FALSE(h.Visible(kIdLabel11));
  // Texts of the test languages take the form language, section and index, as in "English
  // LicenseAgreement 4".
  EXPECT_EQ(h.Text(kIdCheckBox1), "English LicenseAgreement 4");

  // Without AcceptAgreement the box is hidden but ticked, Next reads I Agree, and a label shows in
  // its place.
  WizardHarness agree;
  agree.setup = std::string(test::kNoEarlier) + "DialogLicense=1\r\nDialogReady=1\r\n";
  ASSERT_TRUE(agree.Start());
  RunSteps(agree, {{"I agree", Nothing, 3, "English I Agree", false, true, kIdBtnNext}});
  EXPECT_FALSE(agree.Visible(kIdCheckBox1));
  EXPECT_TRUE(agree.C(kIdCheckBox1).Checked());
  EXPECT_TRUE(agree.Visible(kIdLabel11));
  EXPECT_EQ(agree.Text(kIdLabel11), "English LicenseAgreement 3");
}

// The language's own L<name>.rtf or R<name>.rtf comes first, then the (Default) file. With
// neither, the box stays empty.
TEST(NavigationTest, LicenceAndReadmeComeFromTheLanguagesFileOrTheDefault) {
  struct Case {
    const char* what;
    std::vector<test::FakeEntry> files;
    const char* licence;
    const char* readme;
  } cases[] = {
      {"the language's own", {{"LEnglish.rtf", "{\\rtf1 licence en}"}, {"L(Default).rtf", "{\\rtf1 licence}"},
                              {"REnglish.rtf", "{\\rtf1 readme en}"}}, "{\\rtf1 licence en}", "{\\rtf1 readme en}"},
      {"the default", {{"L(Default).rtf", "{\\rtf1 licence}"}, {"R(Default).rtf", "{\\rtf1 readme}"}},
       "{\\rtf1 licence}", "{\\rtf1 readme}"},
      {"none: the boxes stay as they were", {}, "", ""},
  };
  for (const Case& c : cases) {
    WizardHarness h;
    h.setup = std::string(test::kNoEarlier) + "DialogLicense=1\r\nDialogReadme=1\r\nDialogReady=1\r\n";
    h.files = c.files;
    ASSERT_TRUE(h.Start()) << c.what;
    EXPECT_EQ(h.Text(kIdRichEdit1), c.licence) << c.what;
    // Page 4 is the readme, the next page after the licence in this setup.
    ASSERT_TRUE(h.Next());
    EXPECT_EQ(h.Page(), 4);
    EXPECT_EQ(h.Text(kIdRichEdit2), c.readme) << c.what;
  }
}

TEST(NavigationTest, UserInformationPresetsRequiredFieldsAndBlanks) {
  WizardHarness h;
  h.setup = std::string(test::kNoEarlier) +
            "DialogUserInfo=1\r\nDialogReady=1\r\nInfoUserName=1\r\nInfoUserNameReq=1\r\nInfoCompany=1\r\n"
            "InfoCustom=1\r\nInfoCustomReq=1\r\nInfoCustomName=Licence key of <AppName>\r\n";
  // The registered owner found in the registry presets the user name.
  h.p.registry.Set(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "RegisteredOwner",
                   "Ann");
  ASSERT_TRUE(h.Start());
  EXPECT_EQ(h.Text(kIdLUser), "English UserInformation 3*");
  EXPECT_EQ(h.Text(kIdLCompany), "English UserInformation 4");
  EXPECT_EQ(h.Text(kIdLCustomInfo), "Licence key of Demo:*");
  EXPECT_EQ(h.Text(kIdEUser), "Ann");
  EXPECT_TRUE(h.Visible(kIdECompany));
  // Required fields are checked in order: the user name before the custom field, each failure
  // moving focus to the field without a box. Blanks count as filled, and the company is never
  // required. Going back restores the user name preset.
  RunSteps(h, {
                  {"the user name takes the focus", Nothing, 5, "English Next", false, true, kIdEUser},
                  {"custom field empty", Next, 5, "English Next", false, true, kIdECustomInfo},
                  {"user name emptied", Type(kIdEUser, ""), 5, "English Next", false, true},
                  {"user name first", Next, 5, "English Next", false, true, kIdEUser},
                  {"blanks count as filled", Type(kIdEUser, " "), 5, "English Next", false, true},
                  {"custom blank too", Type(kIdECustomInfo, " "), 5, "English Next", false, true},
                  {"the company is not required", Next, 8, "English Install", true, true},
                  {"back: the presets come again", Back, 5, "English Next", false, true, kIdEUser},
              });
  EXPECT_EQ(h.Text(kIdEUser), "Ann");
  // The custom field keeps what was typed, unlike the preset user name.
  EXPECT_EQ(h.Text(kIdECustomInfo), " ");  // kept as typed

  WizardHarness none;
  // With no user name or custom field shown, the company box takes the first focus.
  none.setup = std::string(test::kNoEarlier) + "DialogUserInfo=1\r\nInfoCompany=1\r\n";
  ASSERT_TRUE(none.Start());
  EXPECT_FALSE(none.Visible(kIdEUser));
  EXPECT_FALSE(none.Visible(kIdLCustomInfo));
  EXPECT_EQ(none.Focused(), kIdECompany);
}

TEST(NavigationTest, DestinationSpaceAndDrives) {
  WizardHarness h;
  // FilesSize 1000000 bytes shows as 976.56 KB (1000000 / 1024 = 976.5625). The path's "<AppName>"
  // becomes Demo.
  h.setup = std::string(test::kNoEarlier) +
            "DialogDestinationFolder=1\r\nDialogReady=1\r\nFilesSize=1000000\r\nInstallationPath=Q:\\<AppName>\r\n";
  // C has exactly the needed bytes and D one byte fewer. Q has no entry and so shows 0 Byte(s)
  // free.
  h.p.files.freeBytes['C'] = 1000000;
  h.p.files.freeBytes['D'] = 999999;
  h.p.files.AddFolder("D:\\");
  ASSERT_TRUE(h.Start());
  EXPECT_EQ(h.Text(kIdEdit1), "Q:\\Demo");
  EXPECT_EQ(h.Text(kIdLSpaceRequired), "English required 976.56 KB");
  EXPECT_EQ(h.Text(kIdLSpaceFree), "English free 0 Byte(s)");
  EXPECT_EQ(h.Text(kIdButton4), "English Browse Demo");
  EXPECT_EQ(h.Text(kIdGroupBox1), "English DestinationFolder 4");
  EXPECT_EQ(h.Text(kIdLabel6), "English DestinationFolder 3");
  const char* missing = "English DestinationFolder 1";
  // A missing drive, a network path and a one-character path each get the same box, with focus
  // back in the edit box. Too little space gets its own box naming the drive, and focus goes to
  // Browse.
  RunSteps(h, {
                  {"a missing drive", Next, 6, "English Next", false, true, kIdEdit1, missing},
                  {"a network path", Type(kIdEdit1, "\\\\server\\share"), 6, "English Next", false, true},
                  {"is refused", Next, 6, "English Next", false, true, kIdEdit1, missing},
                  {"one character", Type(kIdEdit1, "C"), 6, "English Next", false, true},
                  {"is refused", Next, 6, "English Next", false, true, kIdEdit1, missing},
                  {"too little space", Type(kIdEdit1, "d:\\Apps"), 6, "English Next", false, true},
                  {"is refused", Next, 6, "English Next", false, true, kIdButton4,
                   "English no room on d:\r\nfor Demo"},
              });
  // The free-space label now shows drive D: 999999 / 1024 = 976.56 KB.
  EXPECT_EQ(h.Text(kIdLSpaceFree), "English free 976.56 KB");
  ASSERT_FALSE(h.p.dialogs.shown.empty());
  EXPECT_EQ(h.p.dialogs.shown.back().caption, "English Demo Setup");
  // The warning is owned by the wizard window and captioned with the setup title.
  EXPECT_EQ(h.p.dialogs.shown.back().flags, mb::kOk | mb::kIconWarning);
  EXPECT_NE(h.p.dialogs.shown.back().owner, nullptr);
  // Free space equal to the need counts as enough, so the greater-or-equal case is accepted.
  RunSteps(h, {
                  {"free space equal to the need", Type(kIdEdit1, "C:\\Apps"), 6, "English Next", false, true},
                  {"is enough", Next, 8, "English Install", true, true},
              });
}

TEST(NavigationTest, BrowseTakesTheChosenFolder) {
  struct Case {
    std::optional<std::string> chosen;
    const char* destination;
  } cases[] = {
      {"D:\\", "D:\\"}, {"C:\\Apps\\Demo\\", "C:\\Apps\\Demo"}, {"E:\\Tools", "E:\\Tools"}, {std::nullopt, "C:\\Old"},
  };
  for (const Case& c : cases) {
    WizardHarness h;
    h.setup = std::string(test::kNoEarlier) + "DialogDestinationFolder=1\r\nInstallationPath=C:\\Old\r\n";
    // Only D has free bytes set, so only the D case checks the free-space label: 2048 bytes show
    // as 2.00 KB.
    h.p.files.freeBytes['D'] = 2048;
    ASSERT_TRUE(h.Start());
    h.p.dialogs.folders.push_back(c.chosen);
    h.C(kIdEdit1).SetFocus();
    ASSERT_TRUE(h.Click(kIdButton4));
    EXPECT_EQ(h.Text(kIdEdit1), c.destination);
    ASSERT_EQ(h.p.dialogs.browsed.size(), 1u);
    EXPECT_EQ(h.p.dialogs.browsed[0].title, "English DestinationFolder 0:");
    EXPECT_NE(h.p.dialogs.browsed[0].owner, nullptr);
    if (c.chosen && c.chosen->front() == 'D') {
      EXPECT_EQ(h.Text(kIdLSpaceFree), "English free 2.00 KB");
    }
    // A chosen folder moves the focus to Next; a cancel leaves it in the edit box focused before
    // Browse.
    EXPECT_EQ(h.Focused(), c.chosen ? kIdBtnNext : kIdEdit1);
  }
}

TEST(NavigationTest, FormatSizeUsesTheLocalesSeparator) {
  struct Case {
    std::int64_t bytes;
    char separator;
    const char* text;
  } cases[] = {
      {17080194, '.', "16.29 MB"},    {17080194, ',', "16,29 MB"},   {1023, '.', "1023 Byte(s)"},
      {0, '.', "0 Byte(s)"},          {1024, ',', "1,00 KB"},        {1048575, '.', "1024.00 KB"},
      {1610612736, '.', "1.50 GB"},   {-5, '.', "-5 Byte(s)"},       {5368709120LL * 1000, '.', "5000.00 GB"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatSize(c.bytes, c.separator), c.text) << c.bytes;
}

TEST(NavigationTest, StartMenuFolderNameAndTheNoFolderBox) {
  WizardHarness h;
  h.setup = std::string(test::kNoEarlier) + "DialogProgramGroup=1\r\nDialogReady=1\r\nProgramGroup=<AppName> Tools\r\n";
  // An existing folder under the user's Programs folder adds a second choice that joins it with
  // the group name.
  h.p.files.AddFolder("C:\\Users\\ann\\Start Menu\\Programs\\Accessories");
  ASSERT_TRUE(h.Start());
  EXPECT_EQ(h.C(kIdComboBox1).Items(), (std::vector<std::string>{"Demo Tools", "Accessories\\Demo Tools"}));
  EXPECT_EQ(h.Text(kIdComboBox1), "Demo Tools");
  // An empty name is refused with a box and focus back in the list. Ticking the no-folder box
  // brings the configured name back.
  RunSteps(h, {
                  {"an empty name", Type(kIdComboBox1, ""), 7, "English Next", false, true},
                  {"is refused", Next, 7, "English Next", false, true, kIdComboBox1, "English ShortcutsFolder 0"},
                  {"no folder: the name comes back", Click(kIdCheckBox2), 7, "English Next", false, true},
              });
  EXPECT_EQ(h.Text(kIdComboBox1), "Demo Tools");
  // Ticking disables the name list, and unticking enables it again.
  EXPECT_FALSE(h.C(kIdComboBox1).Enabled());
  ASSERT_TRUE(h.Click(kIdCheckBox2));
  EXPECT_TRUE(h.C(kIdComboBox1).Enabled());
}

TEST(NavigationTest, ReadySummaryListsTheChoices) {
  WizardHarness h;
  h.setup = std::string(test::kNoEarlier) +
            "DialogProgramGroup=1\r\nDialogReady=1\r\nProgramGroup=Demo\r\nInstallationPath=C:\\Demo\r\n";
  // Two shortcut lines and one extension line give the ready page its task entries.
  h.sections = "[Shortcuts]\r\n0=<Desktop>\\Demo.lnk*?x\r\n1=<QuickLaunch>\\Demo.lnk*?x\r\n"
               "[Extensions]\r\n0=dmo*?Demo file\r\n";
  ASSERT_TRUE(h.Start());
  // Without Quick Launch, one shortcut entry and the association are left under the third heading.
  ASSERT_TRUE(h.Click(kIdCheckBox4));  // no Quick Launch
  ASSERT_TRUE(h.Next());
  EXPECT_EQ(h.Text(kIdMemo1),
            "English Setup 0\r\n\tC:\\Demo\r\n\r\nEnglish Setup 1\r\n\tDemo\r\n\r\nEnglish Setup 2\r\n"
            "\tEnglish ShortcutsFolder 4\r\n\tEnglish associate .dmo");
  ASSERT_TRUE(h.Back());
  // The no-folder box and the two other boxes clear the group and every task, leaving only the
  // destination block with its line break.
  ASSERT_TRUE(h.Click(kIdCheckBox2));
  ASSERT_TRUE(h.Click(kIdCheckBox3));
  ASSERT_TRUE(h.Click(kIdCheckBox5));
  ASSERT_TRUE(h.Next());
  EXPECT_EQ(h.Text(kIdMemo1), "English Setup 0\r\n\tC:\\Demo\r\n");
}

TEST(NavigationTest, ALanguageChosenOnPageOneSpeaksOnEveryLaterPage) {
  WizardHarness h;
  h.setup = std::string(test::kNoEarlier) + "DialogWelcome=1\r\nDialogProgramGroup=1\r\n";
  h.sections = "[Extensions]\r\n0=dmo*?Demo file\r\n";
  h.languages.push_back({"Other", test::LanguageText("Other")});
  ASSERT_TRUE(h.Start());
  ASSERT_EQ(h.Page(), 1);
  // Choosing the second language applies it at once and keeps the focus in the language list.
  ASSERT_TRUE(h.ChooseLanguage(1));
  EXPECT_EQ(h.p.windows.caption, "Other Demo Setup");
  EXPECT_EQ(h.Text(kIdLabel1), "Other Language 0");
  EXPECT_EQ(h.Text(kIdBtnNext), "Other Next");
  EXPECT_EQ(h.Focused(), kIdComboLng);
  ASSERT_TRUE(h.Next());
  EXPECT_EQ(h.Text(kIdLabel1), "Other Welcome 0");
  // The start-menu page is the last here, so Next reads Install in the chosen language.
  ASSERT_TRUE(h.Next());
  EXPECT_EQ(h.Text(kIdText1), "Other ShortcutsFolder 0");
  EXPECT_EQ(h.Text(kIdBtnNext), "Other Install");
  EXPECT_EQ(h.Text(kIdBtnBack), "Other Back");
  // Set once at start-up, in the language of then.
  EXPECT_EQ(h.Text(kIdCheckBox5), "English associate .dmo");
}

TEST(NavigationTest, ALanguageChangeKeepsTheInstallCaptionOfPageOne) {
  WizardHarness h;
  // With only page 1 shown, it is also the last page, so Next reads Install in either language and
  // Back stays hidden.
  h.setup = test::kNoEarlier;
  h.languages.push_back({"Other", test::LanguageText("Other")});
  ASSERT_TRUE(h.Start());
  EXPECT_EQ(h.Text(kIdBtnNext), "English Install");
  ASSERT_TRUE(h.ChooseLanguage(1));
  EXPECT_EQ(h.Text(kIdBtnNext), "Other Install");
  EXPECT_FALSE(h.Visible(kIdBtnBack));
}

TEST(NavigationTest, KeysOfTheWizard) {
  WizardHarness h;
  // InfoUserName without InfoUserNameReq leaves the user name optional, so Enter with it empty
  // still moves on.
  h.setup = std::string(test::kNoEarlier) +
            "DialogUserInfo=1\r\nDialogDestinationFolder=1\r\nDialogReady=1\r\nInfoUserName=1\r\nInfoCustom=1\r\n"
            "InstallationPath=C:\\Demo\r\n";
  ASSERT_TRUE(h.Start());
  // Tab cycles through the shown edit boxes, then Next and Cancel; hidden Back is left out.
  // Shift+Tab runs the other way. On the destination page the order is folder box, Browse, Back,
  // Next, Cancel. Enter in an edit box acts as Next and on Back as Back. Escape shows the quit
  // question and the page stays.
  RunSteps(h, {
                  {"user name first", Nothing, 5, "English Next", false, true, kIdEUser},
                  {"Tab: the custom field", Press(FormKey::Tab), 5, "English Next", false, true, kIdECustomInfo},
                  {"Tab: Next (Back is hidden)", Press(FormKey::Tab), 5, "English Next", false, true, kIdBtnNext},
                  {"Tab: Cancel", Press(FormKey::Tab), 5, "English Next", false, true, kIdBtnCancel},
                  {"Tab: around to the user name", Press(FormKey::Tab), 5, "English Next", false, true, kIdEUser},
                  {"Shift+Tab: back to Cancel", Press(FormKey::ShiftTab), 5, "English Next", false, true,
                   kIdBtnCancel},
                  {"Enter in an edit box is Next", Focus(kIdEUser), 5, "English Next", false, true},
                  {"to the destination", Press(FormKey::Enter), 6, "English Next", true, true, kIdBtnNext},
                  {"Tab from Next: Cancel", Press(FormKey::Tab), 6, "English Next", true, true, kIdBtnCancel},
                  {"Shift+Tab: Next", Press(FormKey::ShiftTab), 6, "English Next", true, true, kIdBtnNext},
                  {"Shift+Tab: Back", Press(FormKey::ShiftTab), 6, "English Next", true, true, kIdBtnBack},
                  {"Shift+Tab: Browse", Press(FormKey::ShiftTab), 6, "English Next", true, true, kIdButton4},
                  {"Shift+Tab: the folder box", Press(FormKey::ShiftTab), 6, "English Next", true, true, kIdEdit1},
                  {"Enter in the folder box is Next", Press(FormKey::Enter), 8, "English Install", true, true},
                  {"Enter on Back is Back", Focus(kIdBtnBack), 8, "English Install", true, true},
                  {"back", Press(FormKey::Enter), 6, "English Next", true, true},
                  {"Escape is Cancel: the question", Press(FormKey::Escape), 6, "English Next", true, true, 0,
                   "English Really exit?"},
              });
}

}  // namespace
}  // namespace qz
