// The digest contract against the CryptoAPI.
#include <gtest/gtest.h>

#include "contract/DigestContract.h"
#include "platform/win32/Win32Digest.h"

namespace {

TEST(Win32Digest, DigestsAsSha256) {
  qz::Win32Digest digest;
  qz::contract::DigestsAsSha256(digest);
}

}  // namespace
