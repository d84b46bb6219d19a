#pragma once
#include "platform/Digest.h"

namespace qz {

// SHA-256 through the CryptoAPI's AES provider, which Windows XP SP3 and
// every later Windows have (the newer hashing functions start with Vista).
class Win32Digest : public IDigest {
 public:
  std::optional<Sha256Digest> Sha256(std::string_view bytes) override;
};

}  // namespace qz
