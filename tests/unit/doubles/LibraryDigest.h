#pragma once
#include <openssl/evp.h>

#include "platform/Digest.h"

namespace qz::test {

// SHA-256 as the system computes it, from OpenSSL's library; `unavailable`
// stands for a system without a provider that offers it.
class LibraryDigest : public IDigest {
 public:
  std::optional<qz::Sha256Digest> Sha256(std::string_view bytes) override {
    ++calls;
    if (unavailable) return std::nullopt;
    qz::Sha256Digest digest{};
    unsigned int size = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) || size != digest.size())
      return std::nullopt;
    return digest;
  }

  bool unavailable = false;
  int calls = 0;
};

}  // namespace qz::test
