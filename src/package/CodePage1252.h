#pragma once
#include <string>
#include <string_view>

namespace qz {

// How Windows upper-cases ANSI text of code page 1252, byte by byte: a-z,
// the accented small letters 0xE0-0xFE (but not 0xF7, the division sign),
// and s, oe, z with caron and y with diaeresis, whose capitals stand
// elsewhere in the page. The setup program asks the system itself; the
// builder, which reads a project as the program will on a Western Windows,
// and the tests' system double use this table.
inline unsigned char Upper1252(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<unsigned char>(c - 0x20);
  if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 0x10);
  if (c == 0xFF) return 0x9F;
  return c;
}

inline std::string UpperCase1252(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(Upper1252(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace qz
