/*
 * Wizard display helpers: one shortens a long path for the progress page, one fills the Start-menu
 * group choices from the folders of the programs menu, and one removes a substring without regard
 * to case.
 */
#include "run/PathHelpers.h"

#include "run/ActionFields.h"
#include "package/PathText.h"
#include "package/SetupConfig.h"
#include "package/TextMacros.h"
#include "platform/Platform.h"

namespace qz {

std::string ShortenDisplayPath(const std::string& path) {
  if (path.size() <= 70) return path;
  std::string folder = ExtractFileDir(path);
  // The file's folder and two more ExtractFileDir steps drop the two innermost folders. For an
  // over-long "C:\A\B\C\D\file.txt", folder ends as "C:\A\B", giving "C:\A\B\..\file.txt".
  for (int up = 0; up < 2; ++up) folder = ExtractFileDir(folder);
  // A drive root keeps its "\", and only one stands before the "..".
  return Concat({IncludeTrailingBackslash(folder), "..\\", ExtractFileName(path)});
}

void FillProgramGroups(Platform& platform, TextMacros& macros, const SetupConfig& config, Control& comboBox1) {
  const std::string group = macros.Expand(config.ProgramGroup());
  comboBox1.ClearItems();
  comboBox1.AddItem(group);
  const std::string menu = macros.Resolve(config.AllUsersMenu() ? "<CommonProgramsMenu>" : "<ProgramsMenu>");
  for (const DirEntry& entry : platform.files.List(JoinPath({menu, "*.*"}))) {
    // Only folders are offered, and the "." and ".." entries are left out.
    if (!(entry.attributes & file_attr::kDirectory) || entry.name == "." || entry.name == "..") continue;
    comboBox1.AddItem(Concat({entry.name, "\\", group}));
  }
  comboBox1.SetItemIndex(0);
}

std::string RemoveFirstNoCase(ISystem& system, const std::string& text, std::string_view what) {
  if (what.empty() || what.size() > text.size()) return text;
  // Upper-casing keeps every character in its place.
  const std::size_t at = system.UpperCase(text).find(system.UpperCase(what));
  if (at == std::string::npos) return text;
  return text.substr(0, at) + text.substr(at + what.size());
}

}  // namespace qz
