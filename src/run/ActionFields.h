#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace qz {

// The fields of one line of an action section ("*?" between them).
std::vector<std::string> ActionFields(std::string_view line);

// A flag field: "Yes" exactly; any other text, "yes" included, is no.
inline bool IsYes(std::string_view field) { return field == "Yes"; }

// A window-state field: "Maximize", "Minimize" or "Hide" exactly; any
// other text is the normal window. An SW_ value.
int WindowStateOf(std::string_view field);

// A root-key field: one of the four names exactly; any other text is
// HKEY_CURRENT_USER.
RegistryRoot RootOf(std::string_view name);

// The text without leading and trailing blanks and control characters.
std::string Trim(std::string_view text);

// The texts one after the other.
std::string Concat(std::initializer_list<std::string_view> parts);
// An entry of a list section of the uninstall record: the fields with
// "*?" between them.
std::string RecordEntry(std::initializer_list<std::string_view> fields);

// Whether the text contains the other, letters compared without regard to
// case.
bool ContainsNoCase(std::string_view text, std::string_view part);

}  // namespace qz
