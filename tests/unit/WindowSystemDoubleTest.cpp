/*
 * Checks that the test platform's window and message-pump doubles close a form as the shared
 * contract requires.
 */
#include <gtest/gtest.h>

#include "contract/WindowSystemContract.h"
#include "doubles/TestPlatform.h"

namespace qz {
namespace {

TEST(WindowSystemDouble, ClosesTheFormAsWindowsDoes) {
  test::TestPlatform p;
  contract::FormClosesAsWindowsClosesIt(p.windows, p.pump);
}

}  // namespace
}  // namespace qz
