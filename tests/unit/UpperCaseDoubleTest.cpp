/*
 * Checks that the fake system queries double upper-cases text as the shared code-page 1252
 * contract requires.
 */
#include <gtest/gtest.h>

#include "contract/UpperCaseContract.h"
#include "doubles/FakeRegistrySystem.h"

namespace qz {
namespace {

TEST(UpperCaseDouble, UpperCasesAsCodePage1252) {
  test::FakeSystemQueries system;
  contract::UpperCasesAsCodePage1252(system);
}

}  // namespace
}  // namespace qz
