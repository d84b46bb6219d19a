/*
 * Tests applying one install line of a kind, a file path and a keep flag joined by "*?" against
 * the test platform doubles. Each kind calls its own registration double and may set the status
 * label, and the file is recorded under a per-kind section that Entries reads, unless the keep
 * flag holds for fonts, libraries and type libraries. A pause follows each line whose file exists,
 * whether it succeeded or failed, but not one with the wrong field count. Tests that loop call
 * Reset before each case, so the dialogs, errors and pauses they check belong to that case alone.
 */
#include "ActionTestSupport.h"
#include "actions/Others.h"
#include "install/ServerFiles.h"

namespace qz {
namespace {

class OthersActionTest : public test::ActionTest {
 protected:
  // Every file a line below names must exist: a missing file is reported as an error before its
  // kind is looked at.
  void SetUp() override {
    Open();
    p.files.AddFolder("C:\\App");
    for (const char* name : {"f.ttf", "s.dll", "t.tlb", "x.scr", "w.bmp"}) p.files.AddFile(std::string("C:\\App\\") + name, "x");
  }
};

TEST_F(OthersActionTest, EachKindRegistersAndRecordsItsFile) {
  // <InstallDir> expands to C:\App, as the recorded font path shows.
  ApplyOtherLine(*run, "Font*?<InstallDir>\\f.ttf*?No");
  EXPECT_EQ(p.registration.fonts, std::vector<std::string>{"C:\\App\\f.ttf"});
  // One broadcast follows each font that was added.
  EXPECT_EQ(p.registration.fontBroadcasts, 1);
  EXPECT_EQ(controls.C(kIdLabel8).Text(), "Registering Fonts...");

  ApplyOtherLine(*run, "DLL/ActiveX*?C:\\App\\s.dll*?No");
  EXPECT_EQ(p.registration.registered, std::vector<std::string>{"C:\\App\\s.dll"});
  EXPECT_EQ(controls.C(kIdLabel8).Text(), "Registering ActiveX...");

  ApplyOtherLine(*run, "Type Library*?C:\\App\\t.tlb*?No");
  ASSERT_EQ(p.registration.typeLibraryCalls.size(), 1u);
  EXPECT_EQ(p.registration.typeLibraryCalls[0], std::make_pair(std::string("C:\\App\\t.tlb"), std::string("C:\\App")));
  EXPECT_EQ(controls.C(kIdLabel8).Text(), "Registering Type Library...");

  // The label is set by hand so that the check after the wallpaper line shows the screen saver and
  // wallpaper kinds leave it alone.
  controls.C(kIdLabel8).SetText("Finishing setup...");
  // A screen saver is installed by running rundll32 through the shell with the path appended to
  // the desk.cpl arguments; the Yes flag does not stop it being recorded.
  ApplyOtherLine(*run, "ScreenSaver*?C:\\App\\x.scr*?Yes");
  ASSERT_EQ(p.shell.executed.size(), 1u);
  const auto& e = p.shell.executed[0];
  EXPECT_EQ(e.owner, run->Owner());
  EXPECT_EQ(e.verb, "open");
  EXPECT_EQ(e.file, "rundll32.exe");
  EXPECT_EQ(e.parameters, "desk.cpl,InstallScreenSaver C:\\App\\x.scr");
  EXPECT_EQ(e.folder, "");
  EXPECT_EQ(e.show, show_window::kNormal);

  // Preset to "1" so the wallpaper line can be seen to turn tiling off by writing "0".
  p.registry.Set(RegistryRoot::CurrentUser, "Control Panel\\Desktop", "TileWallpaper", "1");
  ApplyOtherLine(*run, "Wallpaper*?C:\\App\\w.bmp*?Yes");
  EXPECT_EQ(p.registry.ReadString(RegistryRoot::CurrentUser, "Control Panel\\Desktop", "Wallpaper"), "C:\\App\\w.bmp");
  EXPECT_EQ(p.registry.ReadString(RegistryRoot::CurrentUser, "Control Panel\\Desktop", "TileWallpaper"), "0");
  EXPECT_EQ(p.registration.wallpaperReloads, 1);
  EXPECT_EQ(controls.C(kIdLabel8).Text(), "Finishing setup...") << "the last two kinds keep the status line";

  EXPECT_EQ(Entries("Fonts"), std::vector<std::string>{"C:\\App\\f.ttf"});
  EXPECT_EQ(Entries("ActiveX"), std::vector<std::string>{"C:\\App\\s.dll"});
  EXPECT_EQ(Entries("TypeLibrary"), std::vector<std::string>{"C:\\App\\t.tlb"});
  EXPECT_EQ(Entries("ScreenSaver"), std::vector<std::string>{"C:\\App\\x.scr"}) << "recorded whatever the flag";
  EXPECT_EQ(Entries("Wallpaper"), std::vector<std::string>{"C:\\App\\w.bmp"});
  // Five lines, each followed by a pause of 100: 500 in all.
  EXPECT_EQ(p.pump.slept, 500u);
  EXPECT_TRUE(p.dialogs.shown.empty());
  EXPECT_FALSE(state.InstallErrors);
}

// With the flag Yes each call still happens once; only the record stays empty.
TEST_F(OthersActionTest, TheKeepFlagLeavesFontsLibrariesAndTypeLibrariesOutOfTheRecord) {
  ApplyOtherLine(*run, "Font*?C:\\App\\f.ttf*?Yes");
  ApplyOtherLine(*run, "DLL/ActiveX*?C:\\App\\s.dll*?Yes");
  ApplyOtherLine(*run, "Type Library*?C:\\App\\t.tlb*?Yes");
  EXPECT_EQ(p.registration.fonts.size(), 1u);
  EXPECT_EQ(p.registration.registered.size(), 1u);
  EXPECT_EQ(p.registration.typeLibraryCalls.size(), 1u);
  EXPECT_TRUE(Entries("Fonts").empty());
  EXPECT_TRUE(Entries("ActiveX").empty());
  EXPECT_TRUE(Entries("TypeLibrary").empty());
}

TEST_F(OthersActionTest, KindsAreTrimmedAndCompareExactly) {
  ApplyOtherLine(*run, "  Font \t*?C:\\App\\f.ttf*?No");
  EXPECT_EQ(p.registration.fonts.size(), 1u);
  // A lowercase kind, "DLL" alone, two fields and four fields: none of these registers anything.
  for (const char* line : {"font*?C:\\App\\f.ttf*?No", "DLL*?C:\\App\\s.dll*?No", "Font*?C:\\App\\f.ttf",
                           "Font*?C:\\App\\f.ttf*?No*?x"})
    ApplyOtherLine(*run, line);
  EXPECT_EQ(p.registration.fonts.size(), 1u);
  EXPECT_TRUE(p.registration.registered.empty());
  // An unknown kind still pauses; a wrong field count does not.
  EXPECT_EQ(p.pump.slept, 300u);
  EXPECT_TRUE(p.dialogs.shown.empty());
}

TEST_F(OthersActionTest, AMissingFileIsReportedWhateverTheKind) {
  // Even an unknown kind reports the missing file, and no pause follows; the path shows
  // <InstallDir> expanded.
  for (const char* kind : {"Font", "Wallpaper", "Nonsense"}) {
    Reset();
    ApplyOtherLine(*run, std::string(kind) + "*?<InstallDir>\\gone.ttf*?No");
    EXPECT_EQ(Shown(), std::vector<std::string>{"File not found:\r\nC:\\App\\gone.ttf"}) << kind;
    EXPECT_TRUE(state.InstallErrors) << kind;
    EXPECT_EQ(p.pump.slept, 0u) << kind;
  }
  ExpectFailureBoxes();
}

TEST_F(OthersActionTest, RegistrationFailures) {
  struct Case {
    const char* line;
    const char* message;  // null: no box
  } cases[] = {
      {"Font*?C:\\App\\bad.ttf*?No", "Error registering font:\r\nC:\\App\\bad.ttf"},
      {"DLL/ActiveX*?C:\\App\\noexport.dll*?No", "Unable to register DLL/OCX:\r\nC:\\App\\noexport.dll"},
      {"DLL/ActiveX*?C:\\App\\fails.dll*?No", "Unable to register DLL/OCX:\r\nC:\\App\\fails.dll"},
      {"DLL/ActiveX*?C:\\App\\noload.dll*?No", nullptr},
      {"Type Library*?C:\\App\\refused.tlb*?No", "Unable to register Type Library:\r\nC:\\App\\refused.tlb"},
      {"Type Library*?C:\\App\\notatlb.tlb*?No", nullptr},
  };
  for (const char* name : {"bad.ttf", "noexport.dll", "fails.dll", "noload.dll", "refused.tlb", "notatlb.tlb"})
    p.files.AddFile(std::string("C:\\App\\") + name, "x");
  p.registration.badFonts = {"C:\\App\\bad.ttf"};
  // Each library path maps to the outcome the registration double gives for it.
  p.registration.servers = {{"C:\\App\\noexport.dll", ServerCall::NoEntry},
                            {"C:\\App\\fails.dll", ServerCall::Failed},
                            {"C:\\App\\noload.dll", ServerCall::NotLoaded}};
  // Refused shows a box; a file that does not load as a type library shows none.
  p.registration.typeLibraries = {{"C:\\App\\refused.tlb", TypeLibraryResult::Failed},
                                  {"C:\\App\\notatlb.tlb", TypeLibraryResult::NotLoaded}};
  // Reset before each case, so Shown, the error flag and the pause of 100 belong to one line.
  for (const Case& c : cases) {
    Reset();
    ApplyOtherLine(*run, c.line);
    EXPECT_EQ(Shown(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.line;
    // A library that does not load shows no box, but the run counts it.
    EXPECT_TRUE(state.InstallErrors) << c.line;
    EXPECT_EQ(p.pump.slept, 100u) << c.line << ": the pause follows a failure too";
  }
  ExpectFailureBoxes();
  // The bad font was never added, so no broadcast was sent.
  EXPECT_EQ(p.registration.fontBroadcasts, 0) << "no broadcast for a font that was not added";
  // Only fails.dll reaches the list of registered libraries; the library without the entry point
  // and the one that did not load are not in it.
  EXPECT_EQ(p.registration.registered, std::vector<std::string>{"C:\\App\\fails.dll"}) << "called once";
  for (const char* section : {"Fonts", "ActiveX", "TypeLibrary"}) EXPECT_TRUE(Entries(section).empty()) << section;
}

TEST_F(OthersActionTest, AWallpaperThatCannotBeSetIsPassedOverSilently) {
  // When the reload fails, the wallpaper is not recorded.
  p.registration.wallpaperReloadSucceeds = false;
  ApplyOtherLine(*run, "Wallpaper*?C:\\App\\w.bmp*?No");
  EXPECT_TRUE(Entries("Wallpaper").empty());
  p.registration.wallpaperReloadSucceeds = true;
  // With the desktop key closed to writes, the steps after the registry write are skipped, so the
  // reload count stays at the one from the first line.
  p.registry.DenyWrites(RegistryRoot::CurrentUser, "Control Panel\\Desktop");
  ApplyOtherLine(*run, "Wallpaper*?C:\\App\\w.bmp*?No");
  EXPECT_EQ(p.registration.wallpaperReloads, 1) << "the steps after a failed one are not taken";
  EXPECT_TRUE(Entries("Wallpaper").empty());
  EXPECT_TRUE(p.dialogs.shown.empty());
  EXPECT_TRUE(state.InstallErrors) << "no box, but the run ends with exit code 3";
}

// Unregistering calls an existing library once. A missing file and a library without the entry
// point end up outside the unregistered list, and no dialog is shown for any of the three.
TEST(ServerFiles, UnregisterServerFileAsksAnExistingLibraryOnceAndNeverReports) {
  test::TestPlatform p;
  Platform services = p.Services();
  p.files.AddFolder("C:\\App");
  p.files.AddFile("C:\\App\\s.ocx", "x");
  p.files.AddFile("C:\\App\\plain.dll", "x");
  p.registration.servers = {{"C:\\App\\plain.dll", ServerCall::NoEntry}};
  UnregisterServerFile(services, "C:\\App\\s.ocx");
  UnregisterServerFile(services, "C:\\App\\plain.dll");
  UnregisterServerFile(services, "C:\\App\\missing.dll");
  EXPECT_EQ(p.registration.unregistered, std::vector<std::string>{"C:\\App\\s.ocx"});
  EXPECT_TRUE(p.dialogs.shown.empty());
}

}  // namespace
}  // namespace qz
