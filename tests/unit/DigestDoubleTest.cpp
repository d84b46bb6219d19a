/*
 * Runs the shared digest contract against the library-backed digest double, checking it digests as
 * SHA-256.
 */
#include <gtest/gtest.h>

#include "contract/DigestContract.h"
#include "doubles/LibraryDigest.h"

namespace qz {
namespace {

TEST(DigestDouble, DigestsAsSha256) {
  test::LibraryDigest digest;
  contract::DigestsAsSha256(digest);
}

}  // namespace
}  // namespace qz
