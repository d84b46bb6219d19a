#pragma once
// Version texts of runtimes ("9.0", "1.6", "9.11.9600.16384") read and
// compared as major.first-minor-digit numbers.
#include <optional>
#include <string_view>

namespace qz {

// A decimal number written with "." as the decimal point whatever the
// locale: an optional sign, digits, and at most one point with digits
// around it. Anything else (blanks, letters, a second point, nothing) is
// not a number.
std::optional<double> ReadDecimal(std::string_view text);

// The text up to and including the character after its first "." (major,
// point, first digit of the minor): "9.10.9200" gives "9.1", "10.0.9200"
// gives "10.0". A text without "." keeps only its first character.
std::string_view MajorAndMinorDigit(std::string_view text);

// Whether an installed runtime version is at least the required one, both
// cut by MajorAndMinorDigit. The required text "X (10.0)" stands for 10.0.
// A text that is no number (an empty one: nothing installed) fails.
bool RuntimeVersionAtLeast(std::string_view installed, std::string_view required);

}  // namespace qz
