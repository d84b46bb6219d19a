/*
 * Reads and builds the text of action lines. It splits a line into fields and maps exact field
 * words to window states and registry roots, with a default for any other text. It also trims,
 * joins and searches text without regard to case. Each function stands alone and keeps no state.
 */
#include "run/ActionFields.h"

#include <cctype>

#include "package/FieldList.h"
#include "platform/Process.h"

namespace qz {

std::vector<std::string> ActionFields(std::string_view line) { return SplitFields(line, kActionFieldSeparator); }

int WindowStateOf(std::string_view field) {
  if (field == "Maximize") return show_window::kMaximized;
  if (field == "Minimize") return show_window::kMinimized;
  if (field == "Hide") return show_window::kHide;
  return show_window::kNormal;
}

RegistryRoot RootOf(std::string_view name) {
  if (name == "HKEY_CLASSES_ROOT") return RegistryRoot::ClassesRoot;
  if (name == "HKEY_LOCAL_MACHINE") return RegistryRoot::LocalMachine;
  if (name == "HKEY_USERS") return RegistryRoot::Users;
  return RegistryRoot::CurrentUser;
}

// Every byte at or below a blank counts as blank, so tabs and line ends go too, while bytes above
// 127 stay because of the unsigned cast. An all-blank text gives an empty string.
std::string Trim(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

std::string Concat(std::initializer_list<std::string_view> parts) {
  std::string result;
  for (std::string_view part : parts) result.append(part);
  return result;
}

std::string RecordEntry(std::initializer_list<std::string_view> fields) {
  std::string result;
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) result.append(kActionFieldSeparator);
    result.append(field);
    first = false;
  }
  return result;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  auto upper = [](std::string_view s) {
    std::string result(s);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
  };
  // Both texts are upper-cased byte by byte with toupper before the search, so an empty part is
  // found in any text, even an empty one.
  return upper(text).find(upper(part)) != std::string::npos;
}

}  // namespace qz
