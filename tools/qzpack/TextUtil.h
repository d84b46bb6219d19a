#pragma once
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "package/CodePage1252.h"

namespace qzpack {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Names that the setup program compares without regard to case (sections,
// keys, file names), compared as Windows upper-cases code page 1252.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return qz::Upper1252(static_cast<unsigned char>(x)) == qz::Upper1252(static_cast<unsigned char>(y));
         });
}

inline bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Ten ASCII digits, zero-padded: the size field and the trailer.
inline std::string TenDigits(long long value) {
  std::string digits = std::to_string(value);
  return std::string(10 - std::min<std::size_t>(10, digits.size()), '0') + digits;
}

}  // namespace qzpack
