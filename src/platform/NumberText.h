#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qz {

// The program's one string-to-integer conversion: optional leading blanks,
// an optional sign, then decimal digits or a hexadecimal number written
// with "$" or "0x"; nothing may follow, and the value must fit 32 bits.
// Used for the package's size field and trailer and for integer values of
// the configuration, and by qzpack to know what the stub would accept.
std::optional<std::int32_t> ParseInt32(std::string_view text);

// The program's one integer-to-string conversion: decimal, "-" before a
// negative number.
std::string DecimalText(std::int32_t value);

}  // namespace qz
