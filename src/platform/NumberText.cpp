/*
 * Converts between text and 32-bit integers: parsing accumulates digits in 64 bits under a range
 * limit, and formatting writes digits backwards into a fixed buffer.
 */
#include "platform/NumberText.h"

namespace qz {

namespace {

// Gives -1 for a non-digit or one too large for the base, so 'a' fails in decimal.
int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A text with nothing after its sign or prefix, such as "-" or "$", is rejected.
  if (i == text.size()) return std::nullopt;
  // Hexadecimal texts may use the whole 32 bits (as "$FFFFFFFF" for -1);
  // decimal ones must stay within the signed range.
  const std::int64_t limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 0x80000000LL : 0x7FFFFFFFLL);
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const int d = DigitValue(text[i], base);
    if (d < 0) return std::nullopt;
    value = value * base + d;
    // Checking after every digit keeps the 64-bit accumulator from overflowing on long digit
    // strings.
    if (value > limit) return std::nullopt;
  }
  // Reinterprets the 32 bits as signed: "$FFFFFFFF" is 4294967295, which becomes -1.
  if (base == 16) value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::string DecimalText(std::int32_t value) {
  char digits[12];
  char* first = digits + sizeof digits;
  auto magnitude = static_cast<std::uint32_t>(value);
  // Negating unsigned handles -2147483648, whose magnitude has no positive signed form.
  if (value < 0) magnitude = 0u - magnitude;
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (value < 0) *--first = '-';
  return std::string(first, digits + sizeof digits);
}

}  // namespace qz
