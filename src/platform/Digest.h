#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qz {

// A SHA-256 digest: 32 bytes.
using Sha256Digest = std::array<std::uint8_t, 32>;

// The system's hashing: the programs never hash with code of their own.
class IDigest {
 public:
  virtual ~IDigest() = default;
  // The SHA-256 digest of the bytes; nullopt when the system cannot
  // compute one (no provider that offers it).
  virtual std::optional<Sha256Digest> Sha256(std::string_view bytes) = 0;
};

}  // namespace qz
