#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qz {

// Separators of the configuration's field lists.
inline constexpr std::string_view kActionFieldSeparator = "*?";
inline constexpr std::string_view kFilesFieldSeparator = "?";

// Splits a configured value into its fields. The value is read as lines
// after each separator became a line break, so line breaks already in the
// value split too; empty fields in the middle stay, an empty last field is
// lost, and an empty value has no fields.
std::vector<std::string> SplitFields(std::string_view value, std::string_view separator);

}  // namespace qz
