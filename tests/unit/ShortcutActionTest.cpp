/*
 * Tests CreateShortcut. It takes an eight-field "*?" line (link path, target, description,
 * arguments, working folder, icon file, icon index and show command), creates any missing folders,
 * saves the link, and records the link file and new folders in the uninstall record. The fixture
 * opens a default configuration, builds C:\App with app.exe plus the Menu and Desk folders, and
 * maps the Programs, Desktop and Common Desktop special folders onto them. The tests check the
 * saved link, the record, the file line label, the pause and any error message.
 */
#include "ActionTestSupport.h"
#include "actions/Shortcuts.h"

namespace qz {
namespace {

class ShortcutActionTest : public test::ActionTest {
 protected:
  void SetUp() override {
    Open();
    p.files.AddFolder("C:\\App");
    p.files.AddFile("C:\\App\\app.exe", "MZ");
    p.files.AddFolder("C:\\Menu");
    p.files.AddFolder("C:\\Desk");
    macroState.controls[kIdComboBox1] = "Demo";
    // The special folders are pointed at folders that already exist, so lines using them need no
    // folder creation.
    p.system.folders[csidl::kPrograms] = "C:\\Menu";
    p.system.folders[csidl::kDesktop] = "C:\\Desk";
    p.system.folders[csidl::kCommonDesktop] = "C:\\Desk";
  }
  std::optional<ShellLink> Link(const std::string& path) { return p.links.Read(path); }
};

TEST_F(ShortcutActionTest, SavesTheLinkWithEveryFieldAndRecordsIt) {
  // Every field is set, and <InstallDir> in the target expands to C:\App.
  CreateShortcut(*run, "C:\\Desk\\App.lnk*?<InstallDir>\\app.exe*?The app*?/x \"y\"*?C:\\Work*?C:\\App\\app.ico*?3*?Minimize");
  const std::optional<ShellLink> link = Link("C:\\Desk\\App.lnk");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->target, "C:\\App\\app.exe");
  EXPECT_EQ(link->description, "The app");
  EXPECT_EQ(link->arguments, "/x \"y\"");
  EXPECT_EQ(link->workingFolder, "C:\\Work");
  EXPECT_EQ(link->iconFile, "C:\\App\\app.ico");
  EXPECT_EQ(link->iconIndex, 3);
  EXPECT_EQ(link->showCommand, show_window::kMinimized);
  EXPECT_TRUE(p.files.FileExists("C:\\Desk\\App.lnk"));
  EXPECT_EQ(Entries("Files"), std::vector<std::string>{"C:\\Desk\\App.lnk"});
  // The link's folder already existed, so nothing lands in Folders. The saved link gives a 200 ms
  // pause.
  EXPECT_TRUE(Entries("Folders").empty()) << "the folder existed";
  EXPECT_EQ(controls.C(kIdLabel14).Text(), "C:\\Desk\\App.lnk");
  EXPECT_EQ(p.pump.slept, 200u);
  EXPECT_GE(p.pump.pumps, 1);
  EXPECT_TRUE(p.dialogs.shown.empty());
  EXPECT_FALSE(state.InstallErrors);
}

// Show command names match exactly, so "maximize" falls back to Normal. An icon index that does
// not read as a number gives 0, while " 2" with a leading space still gives 2.
TEST_F(ShortcutActionTest, FieldsAsTheyAreWritten) {
  struct Case {
    const char* line;
    bool saved;
    int iconIndex;
    int show;
    const char* workingFolder;
    const char* iconFile;
  } cases[] = {
      {"C:\\Desk\\a.lnk*?C:\\App\\app.exe*?d*?a*?w*?i*?7*?Maximize", true, 7, show_window::kMaximized, "w", "i"},
      {"C:\\Desk\\a.lnk*?C:\\App\\app.exe*?d*?a*?w*?i*?x7*?Hide", true, 0, show_window::kHide, "w", "i"},
      {"C:\\Desk\\a.lnk*?C:\\App\\app.exe*?d*?a*?w*?i*?*?maximize", true, 0, show_window::kNormal, "w", "i"},
      {"C:\\Desk\\a.lnk*?C:\\App\\app.exe*?d*?a*?w*?i*? 2*?Normal", true, 2, show_window::kNormal, "w", "i"},
      // No working folder: a target that is a file gives its folder, anything else none.
      {"C:\\Desk\\a.lnk*?C:\\App\\app.exe*?d*?a*?*?*?0*?Normal", true, 0, show_window::kNormal, "C:\\App", ""},
      {"C:\\Desk\\a.lnk*?http://example.com/?q=1*?d*?a*?*?*?0*?Normal", true, 0, show_window::kNormal, "", ""},
      {"C:\\Desk\\a.lnk*?C:\\App\\later.exe*?d*?a*?*?*?0*?Normal", true, 0, show_window::kNormal, "", ""},
      {"C:\\Desk\\a.lnk*?C:\\App*?d*?a*?*?*?0*?Normal", true, 0, show_window::kNormal, "", ""},
      // Seven fields, or eight whose last is empty (it does not count): nothing.
      {"C:\\Desk\\a.lnk*?C:\\App\\app.exe*?d*?a*?w*?i*?0", false, 0, 0, "", ""},
      {"C:\\Desk\\a.lnk*?C:\\App\\app.exe*?d*?a*?w*?i*?0*?", false, 0, 0, "", ""},
      {"C:\\Desk\\a.lnk*?C:\\App\\app.exe*?d*?a*?w*?i*?0*?Normal*?x", false, 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    // The links and the link file are cleared each time, so one case's saved link cannot stand in
    // for the next.
    p.links.Clear();
    p.files.DeleteFile("C:\\Desk\\a.lnk");
    CreateShortcut(*run, c.line);
    const std::optional<ShellLink> link = Link("C:\\Desk\\a.lnk");
    // ASSERT stops the test at the first case whose save result differs, before link is
    // dereferenced.
    ASSERT_EQ(link.has_value(), c.saved) << c.line;
    if (!link) continue;
    EXPECT_EQ(link->iconIndex, c.iconIndex) << c.line;
    EXPECT_EQ(link->showCommand, c.show) << c.line;
    EXPECT_EQ(link->workingFolder, c.workingFolder) << c.line;
    EXPECT_EQ(link->iconFile, c.iconFile) << c.line;
  }
  EXPECT_TRUE(p.dialogs.shown.empty());
  // The wrong field counts set InstallErrors although no box is shown.
  EXPECT_TRUE(state.InstallErrors) << "a line of another field count is passed over without a box, and counted";
}

TEST_F(ShortcutActionTest, TheStartMenuPageBoxesGateLinesByTheirRawText) {
  struct Case {
    const char* line;
    bool noGroup, desktopShown, desktopChecked, quickShown, quickChecked;
    // The line is dropped when "<ProgramGroup>" appears and CheckBox2 is checked. It is also
    // dropped when "Desktop>" or "<QuickLaunch>" appears while CheckBox3 or CheckBox4,
    // respectively, is visible and unchecked. The match is made on the raw line, in any field,
    // with letter case included.
    bool saved;
  } cases[] = {
      {"<ProgramGroup>\\a.lnk*?C:\\App\\app.exe*?*?*?*?*?0*?Normal", false, true, false, true, false, true},
      {"<ProgramGroup>\\a.lnk*?C:\\App\\app.exe*?*?*?*?*?0*?Normal", true, true, true, true, true, false},
      {"<Desktop>\\a.lnk*?C:\\App\\app.exe*?*?*?*?*?0*?Normal", false, true, false, false, false, false},
      {"<Desktop>\\a.lnk*?C:\\App\\app.exe*?*?*?*?*?0*?Normal", false, true, true, false, false, true},
      // A hidden box does not gate.
      {"<Desktop>\\a.lnk*?C:\\App\\app.exe*?*?*?*?*?0*?Normal", false, false, false, false, false, true},
      // "Desktop>" covers <CommonDesktop>, and any field of the line.
      {"<CommonDesktop>\\a.lnk*?C:\\App\\app.exe*?*?*?*?*?0*?Normal", false, true, false, false, false, false},
      {"C:\\Menu\\a.lnk*?C:\\App\\app.exe*?*?*?*?<Desktop>\\x.ico*?0*?Normal", false, true, false, false, false,
       false},
      // The tests look at the text as written, letter case included.
      {"<desktop>\\a.lnk*?C:\\App\\app.exe*?*?*?*?*?0*?Normal", false, true, false, false, false, true},
      {"C:\\Menu\\a.lnk*?C:\\App\\app.exe*?<QuickLaunch>*?*?*?*?0*?Normal", false, false, false, true, false, false},
      {"C:\\Menu\\a.lnk*?C:\\App\\app.exe*?<QuickLaunch>*?*?*?*?0*?Normal", false, false, false, true, true, true},
      {"C:\\Menu\\a.lnk*?C:\\App\\app.exe*?<QuickLaunch>*?*?*?*?0*?Normal", false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    p.links.Clear();
    controls.C(kIdCheckBox2).SetChecked(c.noGroup);
    controls.C(kIdCheckBox3).SetVisible(c.desktopShown);
    controls.C(kIdCheckBox3).SetChecked(c.desktopChecked);
    controls.C(kIdCheckBox4).SetVisible(c.quickShown);
    controls.C(kIdCheckBox4).SetChecked(c.quickChecked);
    CreateShortcut(*run, c.line);
    // Each case expects one save or none, counted through p.links.saves.
    EXPECT_EQ(p.links.saves, c.saved ? 1 : 0) << c.line;
  }
  EXPECT_TRUE(p.dialogs.shown.empty());
}

TEST_F(ShortcutActionTest, MissingFoldersAreCreatedAndRecordedOutermostFirst) {
  // Three folders are missing. Each is created and recorded, the outer one first, before the link
  // is saved.
  CreateShortcut(*run, "C:\\Menu\\A\\B\\C\\a.lnk*?C:\\App\\app.exe*?*?*?*?*?0*?Normal");
  EXPECT_TRUE(p.files.DirectoryExists("C:\\Menu\\A\\B\\C"));
  EXPECT_EQ(Entries("Folders"), (std::vector<std::string>{"C:\\Menu\\A", "C:\\Menu\\A\\B", "C:\\Menu\\A\\B\\C"}));
  EXPECT_EQ(Entries("Files"), std::vector<std::string>{"C:\\Menu\\A\\B\\C\\a.lnk"});

  // The same link again: the file is written anew, nothing is listed twice.
  CreateShortcut(*run, "C:\\Menu\\A\\B\\C\\a.lnk*?C:\\App\\other.exe*?*?*?*?*?0*?Normal");
  EXPECT_EQ(Link("C:\\Menu\\A\\B\\C\\a.lnk")->target, "C:\\App\\other.exe");
  EXPECT_EQ(Entries("Folders").size(), 3u);
  EXPECT_EQ(Entries("Files").size(), 1u);

  // A network path: the server and share are no folders to create.
  p.files.AddFolder("\\\\srv\\share");
  // For a \\server\share path only the folders below the share are created, so \\srv\share itself
  // is never made.
  CreateShortcut(*run, "\\\\srv\\share\\N\\a.lnk*?C:\\App\\app.exe*?*?*?*?*?0*?Normal");
  // The message is streamed only when the expectation fails, so Shown()[0] is read only when a box
  // was shown.
  EXPECT_TRUE(p.dialogs.shown.empty()) << Shown()[0];
  EXPECT_EQ(Entries("Folders").back(), "\\\\srv\\share\\N");
}

TEST_F(ShortcutActionTest, AFolderThatCannotBeMadeFailsTheLineWithMessage13) {
  // The double matches paths in lower case, so the entry is written lower-case to hit C:\Menu\A\B.
  p.files.failCreateDirectory.insert("c:\\menu\\a\\b");  // stored lower-case
  CreateShortcut(*run, "C:\\Menu\\A\\B\\a.lnk*?C:\\App\\app.exe*?*?*?*?*?0*?Normal");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Error creating directory:\r\nC:\\Menu\\A\\B\r\n\r\nAccess is denied."});
  ExpectFailureBoxes();
  EXPECT_TRUE(state.InstallErrors);
  EXPECT_EQ(p.links.saves, 0);
  // C:\Menu\A was made before B failed, and it stays recorded while no link is saved.
  EXPECT_EQ(Entries("Folders"), std::vector<std::string>{"C:\\Menu\\A"}) << "what was made stays recorded";
  EXPECT_TRUE(Entries("Files").empty());
  EXPECT_EQ(p.pump.slept, 0u);
}

TEST_F(ShortcutActionTest, ALinkThatCannotBeSavedOrMadeFailsWithMessage16) {
  // An existing read-only link file cannot be overwritten, so saving fails.
  p.files.AddFile("C:\\Desk\\locked.lnk", "L", file_attr::kReadOnly);
  CreateShortcut(*run, "C:\\Desk\\locked.lnk*?C:\\App\\app.exe*?*?*?*?*?0*?Normal");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Error creating shortcut:\r\nC:\\Desk\\locked.lnk\r\n\r\nAccess is denied."});
  EXPECT_TRUE(state.InstallErrors);
  EXPECT_TRUE(Entries("Files").empty());

  // No shell-link object at all: the same failure of the line.
  Reset();
  // With no shell-link object available the line fails with the same shortcut message.
  p.links.linkObjectAvailable = false;
  CreateShortcut(*run, "C:\\Desk\\new.lnk*?C:\\App\\app.exe*?*?*?*?*?0*?Normal");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Error creating shortcut:\r\nC:\\Desk\\new.lnk\r\n\r\nAccess is denied."});
  ExpectFailureBoxes();
  EXPECT_TRUE(state.InstallErrors);
  EXPECT_TRUE(Entries("Files").empty());
  EXPECT_EQ(p.pump.slept, 0u);
}

TEST_F(ShortcutActionTest, ALongLinkPathIsShortenedOnTheFileLine) {
  const std::string folder = "C:\\Menu\\Folder number one\\Folder number two\\Folder three\\Folder four";
  CreateShortcut(*run, folder + "\\Shortcut.lnk*?C:\\App\\app.exe*?*?*?*?*?0*?Normal");
  // A long path keeps its first folders and its file name and replaces the folders between them
  // with "..". A 70-character path is shown whole.
  EXPECT_EQ(controls.C(kIdLabel14).Text(), "C:\\Menu\\Folder number one\\Folder number two\\..\\Shortcut.lnk");
  const std::string seventy = "C:\\Menu\\" + std::string(58, 'x') + ".lnk";
  ASSERT_EQ(seventy.size(), 70u);
  CreateShortcut(*run, seventy + "*?C:\\App\\app.exe*?*?*?*?*?0*?Normal");
  EXPECT_EQ(controls.C(kIdLabel14).Text(), seventy);
}

}  // namespace
}  // namespace qz

namespace qz {
namespace {

TEST_F(ShortcutActionTest, AProgramInADriveRootStartsInTheRootFolder) {
  p.files.AddFile("C:\\setup.exe", "MZ");
  CreateShortcut(*run, "C:\\Desk\\root.lnk*?C:\\setup.exe*?*?*?*?*?0*?Normal");
  // The working folder is "C:\" with its backslash, taken from the target in the drive root.
  EXPECT_EQ(Link("C:\\Desk\\root.lnk")->workingFolder, "C:\\") << "not \"C:\", the drive's current folder";
}

// An uninstall record that refuses its entries fails each action's line
// with the action's own message.
TEST_F(ShortcutActionTest, ARecordThatCannotBeWrittenFailsTheLine) {
  // The record now points into a folder that does not exist in the fake files, so its entries
  // cannot be written. The run is rebuilt right away because it holds a reference to the record,
  // and the emplace destroyed the old one.
  record.emplace(p.profile, "C:\\Nowhere\\uninstall.ini");
  run.emplace(RunContext{services, macros, *config, *language, state, controls, *record});
  CreateShortcut(*run, "C:\\Desk\\a.lnk*?C:\\App\\app.exe*?*?*?*?*?0*?Normal");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Error creating shortcut:\r\nC:\\Desk\\a.lnk\r\n\r\nAccess is denied."});
  EXPECT_TRUE(state.InstallErrors);
}

}  // namespace
}  // namespace qz
