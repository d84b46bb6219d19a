#pragma once
#include <string>
#include <string_view>

namespace qz {

class Control;
class ISystem;
class SetupConfig;
class TextMacros;
struct Platform;

// A path for the progress page's file line: up to 70 characters as it
// stands; a longer one keeps its outer folders and its file name, with the
// two innermost folders replaced by "..".
std::string ShortenDisplayPath(const std::string& path);

// Fills the Start-menu folder choices: the configured group first, then
// the group inside each folder of the programs menu; selects the first.
void FillProgramGroups(Platform& platform, TextMacros& macros, const SetupConfig& config, Control& comboBox1);

// The text without the first occurrence of what, compared without regard to
// case as the system upper-cases the user's code page.
std::string RemoveFirstNoCase(ISystem& system, const std::string& text, std::string_view what);

}  // namespace qz
