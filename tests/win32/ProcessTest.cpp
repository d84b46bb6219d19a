#include <gtest/gtest.h>
#include <windows.h>

#include "TestSupport.h"
#include "run/Launch.h"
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

// The uninstaller's original waits for its copy's exit code; the copy
// starts its helper without waiting, and the helper waits for the original.
TEST_F(StartAndWaitTest, ExitCodesStartsWithoutWaitingAndWaitsForAnotherProcess) {
  char system[MAX_PATH];
  GetSystemDirectoryA(system, MAX_PATH);
  const std::string cmd = "\"" + std::string(system) + "\\cmd.exe\" ";
  qz::Win32Process process;
  EXPECT_EQ(process.StartAndWaitForExitCode(cmd + "/c exit 3", "", qz::show_window::kHide), 3u);
  EXPECT_EQ(process.StartAndWaitForExitCode(cmd + "/c exit 0", Root(), qz::show_window::kHide), 0u);
  EXPECT_EQ(process.StartAndWaitForExitCode("\"" + Path("missing.exe") + "\"", "", qz::show_window::kHide), std::nullopt);

  // A program started without waiting runs on: it is found, waited for
  // with a time limit, and has ended when the wait says so.
  const std::string mark = Path("started.txt");
  ASSERT_TRUE(process.Start(cmd + "/c ping -n 3 127.0.0.1 >nul & echo done> \"" + mark + "\"", Root(),
                            qz::show_window::kHide));
  EXPECT_FALSE(qzt::FileExists(mark)) << "Start does not wait";
  EXPECT_FALSE(process.Start("\"" + Path("missing.exe") + "\"", "", qz::show_window::kHide));

  // This process does not end while it waits for itself.
  EXPECT_FALSE(process.WaitForExit(process.ProcessId(), 100));
  EXPECT_EQ(process.ProcessId(), GetCurrentProcessId());
  EXPECT_TRUE(process.WaitForExit(0x7FFFFFF0u, 100)) << "no such process: nothing to wait for";
  for (int i = 0; i < 100 && !qzt::FileExists(mark); ++i) Sleep(100);
  EXPECT_TRUE(qzt::FileExists(mark));
}

}  // namespace
