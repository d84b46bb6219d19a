#pragma once
#include <cstdint>
#include <string>

namespace qz::test {

// Ten zero-padded digits, as the size field and the trailer are written.
inline std::string FieldDigits(std::int64_t value) {
  std::string text = std::to_string(value);
  return std::string(10 - text.size(), '0') + text;
}

// A program file: an image of imageSize bytes (no digits in it), the size
// field, the support cabinet, the payload and the trailer.
inline std::string ProgramFileBytes(std::size_t imageSize, const std::string& cabinet,
                                    const std::string& payload = "PAYLOAD") {
  return std::string(imageSize, 'M') + FieldDigits(static_cast<std::int64_t>(cabinet.size())) + cabinet + payload +
         FieldDigits(static_cast<std::int64_t>(imageSize));
}

// A payload cabinet as far as start-up reads it: the signature, a reserved
// field and the cabinet's length (little-endian), then `fill` up to `size`
// bytes (at least 12).
inline std::string CabinetBytes(std::size_t size, char fill) {
  std::string cabinet(size, fill);
  cabinet.replace(0, 8, std::string("MSCF\0\0\0\0", 8));
  for (int i = 0; i < 4; ++i) cabinet[8 + i] = static_cast<char>(size >> (8 * i));
  return cabinet;
}

}  // namespace qz::test
