/*
 * Runs the shell-links contract against Win32ShellLinks in a sandbox folder, with a target file
 * that only has to exist, the test helper ReadShellLink to read saved links back and an existence
 * check that accepts files and folders. A second test starts COM on the thread itself before any
 * links object and checks that saving still works through several objects, one made after others
 * were destroyed.
 */
#include <windows.h>

#include "ActionSupport.h"
#include "TestSupport.h"
#include "contract/ShellLinksContract.h"
#include "platform/win32/Win32ShellLinks.h"

namespace {

using namespace qzt;

class Win32ShellLinksTest : public SandboxTest {};

TEST_F(Win32ShellLinksTest, BehavesAsTheContractSays) {
  const std::string folder = Folder("links");
  const std::string target = folder + "\\target.exe";
  WriteBytes(target, "MZ");
  qz::Win32ShellLinks links;
  qz::contract::ShellLinksBehaveAsWindows(links, folder, target, ReadShellLink,
                                          [](const std::string& path) { return FileExists(path) || FolderExists(path); });
}

// COM is started on the thread once, and the links keep working after
// another part of the program has set it up itself.
TEST_F(Win32ShellLinksTest, WorksWhereComWasStartedBefore) {
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  {
    qz::Win32ShellLinks links;
    qz::ShellLink link;
    link.target = Config().exePath;
    EXPECT_EQ(links.Save(Path("a.lnk"), link), qz::ShellLinkResult::Saved);
    EXPECT_EQ(links.Save(Path("b.lnk"), link), qz::ShellLinkResult::Saved);
  }
  qz::Win32ShellLinks links;
  qz::ShellLink link;
  link.target = Config().exePath;
  EXPECT_EQ(links.Save(Path("c.lnk"), link), qz::ShellLinkResult::Saved);
  CoUninitialize();
  EXPECT_EQ(ReadShellLink(Path("c.lnk"))->target, Config().exePath);
}

}  // namespace
