#pragma once
// Shared by the fuzz targets: the input taken apart, and the checks whose
// failure is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace qz::fuzz {

// A finding: libFuzzer saves the input, the replay fails.
#define QZ_FUZZ_CHECK(condition) \
  do {                           \
    if (!(condition)) std::abort(); \
  } while (false)

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input cut at NUL bytes into at least `count` parts (missing ones empty).
inline std::vector<std::string> Parts(std::string_view input, std::size_t count) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = input.find('\0', start);
    if (end == std::string_view::npos) {
      parts.emplace_back(input.substr(start));
      break;
    }
    parts.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  while (parts.size() < count) parts.emplace_back();
  return parts;
}

// A program file whose image ends just before the first-guess offset: the
// input's first ten bytes stand where the size field is first looked for,
// so that short inputs reach every path of the package lookup.
inline constexpr std::size_t kFirstGuess = 253440;
inline std::string ProgramFile(std::string_view input) {
  return std::string(kFirstGuess, 'M') + std::string(input);
}

}  // namespace qz::fuzz
