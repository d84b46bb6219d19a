// The window contract against the real window system: Wine's answers.
// Needs a display (the display pass of test-win32).
#include "TestSupport.h"
#include "contract/WindowSystemContract.h"
#include "platform/win32/Win32System.h"
#include "platform/win32/Win32Windows.h"

namespace {

class Win32WindowSystemDisplayTest : public ::testing::Test {};

TEST_F(Win32WindowSystemDisplayTest, ClosesTheFormAsWindowsDoes) {
  qz::Win32WindowSystem windows;
  qz::Win32MessagePump pump;
  pump.Attach(windows);
  qz::contract::FormClosesAsWindowsClosesIt(windows, pump);
}

}  // namespace
