// The upper-casing contract against CharUpperBuffA.
#include <gtest/gtest.h>

#include "platform/win32/WinApi.h"

#include "contract/UpperCaseContract.h"
#include "platform/win32/Win32SystemQueries.h"

namespace {

// The shared contract's expectations hold for code page 1252 only, so a prefix using another ANSI
// code page skips instead of failing.
TEST(Win32UpperCase, UpperCasesAsCodePage1252) {
  if (GetACP() != 1252) GTEST_SKIP() << "the table is for code page 1252, the prefix uses " << GetACP();
  qz::Win32SystemQueries system;
  qz::contract::UpperCasesAsCodePage1252(system);
}

}  // namespace
