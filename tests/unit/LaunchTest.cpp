/*
 * Checks how a program is started and waited for, and how a text is handed either to the shell or
 * to a started process. The test platform records each process start and shell call for the test
 * to inspect. SetUp puts setup.exe into C:\Tools, so cases naming that folder find it while
 * C:\Missing stays absent. The table test clears both records before each case, so each case sees
 * only its own call.
 */
#include <gtest/gtest.h>

#include "run/Launch.h"
#include "doubles/TestPlatform.h"

namespace qz {
namespace {

class LaunchTest : public ::testing::Test {
 protected:
  test::TestPlatform p;
  Platform services = p.Services();
  void SetUp() override {
    p.files.AddFolder("C:\\Tools");
    p.files.AddFile("C:\\Tools\\setup.exe", "MZ");
  }
};

TEST_F(LaunchTest, RunAndWaitQuotesTheProgramAndNeverCutsTheLine) {
  // 400 characters check that the parameters pass whole: the program path in quotes, one space,
  // then the parameters unchanged.
  const std::string longParameters(400, 'p');
  EXPECT_TRUE(RunAndWait(p.process, "C:\\Tools\\setup.exe", longParameters, show_window::kMinimized));
  ASSERT_EQ(p.process.started.size(), 1u);
  EXPECT_EQ(p.process.started[0].commandLine, "\"C:\\Tools\\setup.exe\" " + longParameters);
  // The working folder is the program's folder with its trailing backslash. The shell cases below
  // give the folder without one.
  EXPECT_EQ(p.process.started[0].workingFolder, "C:\\Tools\\");
  EXPECT_EQ(p.process.started[0].show, show_window::kMinimized);

  // When the start fails, RunAndWait reports false.
  p.process.startSucceeds = false;
  EXPECT_FALSE(RunAndWait(p.process, "C:\\Tools\\none.exe", "", show_window::kNormal));
}

TEST_F(LaunchTest, OpenFileOrAddressChoosesBetweenShellAndProgram) {
  struct Case {
    const char* text;
    bool wait;
    // 1 when a process was started and waited for, 0 when the shell was asked.
    int result;
    const char* started;  // command line, or null when the shell was asked
    const char* shellFile;
    const char* shellParameters;
    const char* shellFolder;
  } cases[] = {
      // Addresses and texts whose folder does not exist go to the shell whole.
      {"http://example.com/get?a=1", true, 0, nullptr, "http://example.com/get?a=1", "", ""},
      {"readme.txt", false, 0, nullptr, "readme.txt", "", ""},
      {"C:\\Missing\\app.exe", true, 0, nullptr, "C:\\Missing\\app.exe", "", ""},
      // A program with switches is run and waited for, even where its folder is missing.
      {"C:\\Tools\\setup.exe /S /v", true, 1, "\"C:\\Tools\\setup.exe\" /S /v", nullptr, nullptr, nullptr},
      {"C:\\Missing\\setup.exe /q", true, 1, "\"C:\\Missing\\setup.exe\" /q", nullptr, nullptr, nullptr},
      {"C:\\Tools\\setup.exe", true, 1, "\"C:\\Tools\\setup.exe\" ", nullptr, nullptr, nullptr},
      // Without waiting, the shell opens the name in its own folder.
      {"C:\\Tools\\setup.exe /S", false, 0, nullptr, "setup.exe", "/S", "C:\\Tools"},
      {"C:\\Tools\\readme.txt", false, 0, nullptr, "readme.txt", "", "C:\\Tools"},
  };
  // Trace of two rows: "C:\Tools\setup.exe /S" with wait true starts the quoted path plus " /S".
  // With wait false, the shell gets "setup.exe", "/S" and "C:\Tools". A program given alone still
  // gets the space after its quoted path.
  for (const Case& c : cases) {
    p.process.started.clear();
    p.shell.executed.clear();
    EXPECT_EQ(OpenFileOrAddress(services, c.text, c.wait), c.result) << c.text;
    if (c.started) {
      ASSERT_EQ(p.process.started.size(), 1u) << c.text;
      EXPECT_EQ(p.process.started[0].commandLine, c.started) << c.text;
      EXPECT_TRUE(p.shell.executed.empty()) << c.text;
    } else {
      ASSERT_EQ(p.shell.executed.size(), 1u) << c.text;
      const auto& e = p.shell.executed[0];
      EXPECT_EQ(e.verb, "open");
      // Every shell call uses the "open" verb, no owner window and the normal show state, whatever
      // the text.
      EXPECT_EQ(e.owner, nullptr);
      EXPECT_EQ(e.file, c.shellFile) << c.text;
      EXPECT_EQ(e.parameters, c.shellParameters) << c.text;
      EXPECT_EQ(e.folder, c.shellFolder) << c.text;
      EXPECT_EQ(e.show, show_window::kNormal);
      EXPECT_TRUE(p.process.started.empty()) << c.text;
    }
  }
}

}  // namespace
}  // namespace qz
