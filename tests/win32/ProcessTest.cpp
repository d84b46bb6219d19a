#include <gtest/gtest.h>
#include <windows.h>

#include "TestSupport.h"
#include "actions/Launch.h"
#include "platform/win32/Win32System.h"

namespace {

class StartAndWaitTest : public qzt::SandboxTest {};

// The program has ended when the call returns: what it wrote is there.
TEST_F(StartAndWaitTest, WaitsForTheProgramAndRunsItInItsFolder) {
  char system[MAX_PATH];
  GetSystemDirectoryA(system, MAX_PATH);
  const std::string cmd = std::string(system) + "\\cmd.exe";
  const std::string parameters = "/c ping -n 2 127.0.0.1 >nul & cd > \"" + Path("where.txt") + "\"";
  qz::Win32Process process;
  ASSERT_TRUE(qz::RunAndWait(process, cmd, parameters, qz::show_window::kHide));
  ASSERT_TRUE(qzt::FileExists(Path("where.txt")));
  EXPECT_EQ(qzt::Lower(qzt::ReadBytes(Path("where.txt"))), qzt::Lower(std::string(system) + "\r\n"));

  EXPECT_FALSE(qz::RunAndWait(process, Path("missing.exe"), "", qz::show_window::kNormal));
}

}  // namespace
