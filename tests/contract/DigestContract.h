#pragma once
// SHA-256 as the system computes it, one table for the double (natively,
// OpenSSL's) and the CryptoAPI (under Wine): the published test vectors.
#include <gtest/gtest.h>

#include <string>

#include "platform/Digest.h"

namespace qz::contract {

inline std::string Hex(const Sha256Digest& digest) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : digest) {
    text += kHex[byte >> 4];
    text += kHex[byte & 0xF];
  }
  return text;
}

inline void DigestsAsSha256(IDigest& digest) {
  const struct {
    std::string bytes;
    const char* sha256;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    const std::optional<Sha256Digest> sum = digest.Sha256(c.bytes);
    ASSERT_TRUE(sum.has_value()) << c.bytes.size() << " bytes";
    EXPECT_EQ(Hex(*sum), c.sha256) << c.bytes.size() << " bytes";
  }
}

}  // namespace qz::contract
