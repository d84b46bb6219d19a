#include <gtest/gtest.h>

#include "app/ControlIds.h"
#include "app/Form1.h"
#include "app/Program.h"
#include "doubles/PackageBytes.h"
#include "doubles/TestPlatform.h"

namespace qz {
namespace {

using test::FakeCabinet;
using test::FakeEntry;

constexpr auto Digits = test::FieldDigits;

FakeCabinet SupportFiles() {
  return FakeCabinet{"",
                     {{"setup.ini", "[Setup]\r\nAppName=Demo\r\nDisableUpdate=0\r\nDialogWelcome=1\r\nDialogReady=1\r\n"},
                      {"English.lng",
                       "[Title]\r\n0=<AppName> Setup\r\n[Buttons]\r\n0=< Back\r\n1=Next >\r\n2=Cancel\r\n"},
                      {"qzwizard.bmp", "BM wizard"},
                      {"qzheader.bmp", "BM header"}}};
}

// A stub padded to the first-guess offset, as qzpack writes it.
constexpr std::size_t kImage = 253440;
std::string ProgramFile(const std::string& cabinet, std::size_t image = kImage) {
  return test::ProgramFileBytes(image, cabinet);
}

class StartupTest : public ::testing::Test {
 protected:
  test::TestPlatform p;
  Platform services = p.Services();
  TForm1 form{services};

  void SetUp() override { p.files.AddFolder("C:\\Temp"); }

  // Runs the program's start; returns the exit code when it ended the process.
  std::optional<int> Start(const std::string& program) {
    p.files.AddFile(p.process.programPath, program);
    try {
      p.windows.RunForm(form, FormDesign{kWizardWindowClass, "Setup", 500, 362});
      return std::nullopt;
    } catch (const test::ProcessTerminated& end) {
      return end.exitCode;
    }
  }
  std::set<std::string> TempContents() {
    auto paths = p.files.PathsBelow("C:\\Temp");
    paths.erase("c:\\temp");
    return paths;
  }
};

TEST_F(StartupTest, FindsAPackageBehindALongerStubThroughTheTrailer) {
  const std::string cabinet = SupportFiles().Serialize();
  ASSERT_EQ(Start(ProgramFile(cabinet, 260000)), std::nullopt);
  EXPECT_EQ(p.files.Data(form.Work().Path() + "\\setup.cab"), cabinet);
  EXPECT_EQ(form.PayloadCursor(), static_cast<std::int32_t>(260000 + 10 + cabinet.size()));
}

TEST_F(StartupTest, UnpacksTheSupportFilesAndLoadsThePictures) {
  const std::string cabinet = SupportFiles().Serialize();
  ASSERT_EQ(Start(ProgramFile(cabinet)), std::nullopt);
  const std::string work = form.Work().Path();
  for (const char* name : {"setup.cab", "setup.ini", "English.lng", "qzwizard.bmp", "qzheader.bmp"})
    EXPECT_TRUE(p.files.FileExists(work + "\\" + name)) << name;
  EXPECT_EQ(p.files.Data(work + "\\setup.cab"), cabinet);
  EXPECT_EQ(form.PayloadCursor(), static_cast<std::int32_t>(kImage + 10 + cabinet.size()));
  EXPECT_EQ(p.windows.controls.at(kIdImage1)->Picture(), work + "\\qzwizard.bmp");
  EXPECT_EQ(p.windows.controls.at(kIdImage2)->Picture(), work + "\\qzheader.bmp");
  EXPECT_TRUE(p.dialogs.shown.empty());
  EXPECT_EQ(p.files.OpenHandles(), 0);  // the program file is closed again
  EXPECT_GE(p.pump.pumps, 2);
}

TEST_F(StartupTest, FrameHasTheThreeButtonsInTheLanguageWithBackHidden) {
  Start(ProgramFile(SupportFiles().Serialize()));
  EXPECT_EQ(p.windows.caption, "Demo Setup");
  EXPECT_EQ(form.AppTitle(), "Demo ");
  EXPECT_EQ(form.C(kIdBtnBack).Text(), "< Back");
  EXPECT_EQ(form.C(kIdBtnNext).Text(), "Next >");
  EXPECT_EQ(form.C(kIdBtnCancel).Text(), "Cancel");
  EXPECT_FALSE(form.C(kIdBtnBack).Visible());
  EXPECT_TRUE(form.C(kIdBtnNext).CanFocus());
  EXPECT_TRUE(form.C(kIdBtnCancel).CanFocus());
  EXPECT_FALSE(form.C(kIdBtnBack).CanFocus());
  EXPECT_FALSE(form.FirstActivation());  // the first activation has happened
}

TEST_F(StartupTest, ClosingTheWindowRemovesTheWorkFolder) {
  Start(ProgramFile(SupportFiles().Serialize()));
  ASSERT_TRUE(p.files.DirectoryExists(form.Work().Path()));
  p.dialogs.answers = {mb::kIdYes};
  form.Clicked(kIdBtnCancel);
  EXPECT_FALSE(p.windows.open);
  EXPECT_TRUE(TempContents().empty());
  EXPECT_EQ(form.ExitCode(), exit_code::kEndedBeforeInstall);
}

TEST_F(StartupTest, DamagedPackagesEndWithTheCorruptedMessageAndNothingLeft) {
  FakeCabinet noHeader = SupportFiles();
  noHeader.entries.pop_back();
  FakeCabinet badPicture = SupportFiles();
  badPicture.entries.back().data = "not a bitmap";
  const std::string good = ProgramFile(SupportFiles().Serialize());
  const std::string longStub = ProgramFile(SupportFiles().Serialize(), 260000);  // found by the trailer
  std::string corrupted = good;
  corrupted.replace(kImage + 12, 8, "XXXXXXXX");  // inside the cabinet's header
  struct Case {
    const char* what;
    std::string program;
  } cases[] = {
      {"nothing appended", std::string(300000, 'M')},
      {"cut short", good.substr(0, kImage + 100) + Digits(kImage)},
      {"trailer garbled", longStub.substr(0, longStub.size() - 10) + "garbled!!!"},
      {"support cabinet corrupted", corrupted},
      {"a bitmap missing", ProgramFile(noHeader.Serialize())},
      {"a bitmap that does not load", ProgramFile(badPicture.Serialize())},
  };
  for (const Case& c : cases) {
    test::TestPlatform fresh;
    fresh.files.AddFolder("C:\\Temp");
    Platform s = fresh.Services();
    TForm1 f(s);
    fresh.files.AddFile(fresh.process.programPath, c.program);
    std::optional<int> exitCode;
    try {
      fresh.windows.RunForm(f, FormDesign{kWizardWindowClass, "Setup", 500, 362});
    } catch (const test::ProcessTerminated& end) {
      exitCode = end.exitCode;
    }
    EXPECT_EQ(exitCode, exit_code::kEndedBeforeInstall) << c.what;
    EXPECT_FALSE(fresh.windows.open) << c.what;
    ASSERT_EQ(fresh.dialogs.shown.size(), 1u) << c.what;
    EXPECT_EQ(fresh.dialogs.shown[0].text, "The setup file is corrupted.");
    EXPECT_EQ(fresh.dialogs.shown[0].caption, "Error");
    EXPECT_EQ(fresh.dialogs.shown[0].flags, mb::kOk | mb::kIconError);
    EXPECT_EQ(fresh.dialogs.shown[0].owner, nullptr);
    EXPECT_EQ(fresh.files.PathsBelow("C:\\Temp").size(), 1u) << c.what << ": the work folder is left";
    EXPECT_EQ(fresh.files.OpenHandles(), 0) << c.what;
  }
}

TEST_F(StartupTest, AnUnreadableProgramFileIsACorruptedPackage) {
  p.process.programPath = "C:\\Media\\missing.exe";
  std::optional<int> exitCode;
  try {
    p.windows.RunForm(form, FormDesign{kWizardWindowClass, "Setup", 500, 362});
  } catch (const test::ProcessTerminated& end) {
    exitCode = end.exitCode;
  }
  EXPECT_EQ(exitCode, exit_code::kEndedBeforeInstall);
  EXPECT_EQ(p.dialogs.shown.size(), 1u);
}

// Every page switched off: the run goes straight through to the end, where
// the window closes by itself.
TEST(ProgramTest, SetsTheApplicationTitleAndReturnsTheExitCodeOfTheWindow) {
  test::TestPlatform p;
  p.files.AddFolder("C:\\Temp");
  FakeCabinet support = SupportFiles();
  support.entries[0].data = "[Setup]\r\nAppName=Demo\r\nDisableUpdate=0\r\n";
  p.files.AddFile(p.process.programPath, ProgramFile(support.Serialize()));
  Platform services = p.Services();
  EXPECT_EQ(RunProgram(services), exit_code::kCompleted);
  EXPECT_EQ(p.windows.titles.front(), "Setup");
  EXPECT_EQ(p.windows.titles.back(), "Demo Setup");  // the language's title replaces it
}

}  // namespace
}  // namespace qz
