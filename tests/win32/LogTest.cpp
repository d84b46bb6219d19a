// Two programs' logs in one file: the setup program holds its log open while
// the uninstaller it started adds to the same file.
#include "TestSupport.h"
#include "platform/win32/Win32Log.h"

namespace {

class Win32LogTest : public qzt::SandboxTest {};

TEST_F(Win32LogTest, AnotherProgramAddsToALogThatIsHeldOpen) {
  const std::string path = Folder("logs") + "\\deploy.log";
  {
    qz::Win32Log setup;
    ASSERT_EQ(setup.Start(qz::LogRequest{true, path}, Folder("temp"), "Setup"), path);
    EXPECT_EQ(setup.Path(), path);
    setup.Line("setup before");
    {
      qz::Win32Log uninstaller;  // as the uninstaller opens "/log=PATH"
      ASSERT_EQ(uninstaller.Start(qz::LogRequest{true, setup.Path()}, Folder("temp"), "Uninstall"), path);
      uninstaller.Line("uninstaller");
      setup.Line("setup while the other holds it");
    }
    setup.Line("setup after");
  }
  const std::string text = qzt::ReadBytes(path);
  ASSERT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << "one byte-order mark, at the start";
  EXPECT_EQ(text.find("\xEF\xBB\xBF", 3), std::string::npos);
  std::size_t at = 0;
  for (const char* line : {"  setup before\r\n", "  uninstaller\r\n", "  setup while the other holds it\r\n",
                           "  setup after\r\n"}) {
    const std::size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " in order in:\n" << text;
    at = found;
  }
}

TEST(Win32LogPath, NoPathBeforeTheLogStarted) {
  qz::Win32Log log;
  EXPECT_EQ(log.Path(), "");
}

}  // namespace
