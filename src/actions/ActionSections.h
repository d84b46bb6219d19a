#pragma once
#include <cstddef>

#include "package/SetupSections.h"

namespace qz {

// The fields of the lines of setup.ini's action sections ("*?" between
// them). A line with a field count outside its section's range does nothing.
inline constexpr std::size_t kShortcutFieldCount = 8;
inline constexpr std::size_t kRegistryFieldCount = 7;
inline constexpr std::size_t kIniFieldCount = 6;
// The icon index may be left out.
inline constexpr std::size_t kAssociationMinFields = 4;
inline constexpr std::size_t kAssociationFieldCount = 5;
inline constexpr std::size_t kEnvironmentFieldCount = 4;
inline constexpr std::size_t kOtherFieldCount = 3;
// [Commands] and [Variables]: the last field may be left out, and fields
// beyond it are not read.
inline constexpr std::size_t kCommandFieldCount = 6;

// Every action section with the fields of its lines, in order.
struct ActionSection {
  const char* name;
  std::size_t minFields;
  std::size_t maxFields;  // 0: no upper bound
  const char* fields;
};

inline constexpr ActionSection kActionSections[] = {
    {setup_section::kShortcuts, kShortcutFieldCount, kShortcutFieldCount,
     "shortcut file*?target*?description*?parameters*?working folder*?icon file*?icon index*?window"},
    {setup_section::kRegistry, kRegistryFieldCount, kRegistryFieldCount,
     "root*?key*?value name*?type*?data*?overwrite*?remove at uninstall"},
    {setup_section::kIni, kIniFieldCount, kIniFieldCount, "file*?section*?key*?value*?overwrite*?remove at uninstall"},
    {setup_section::kExtensions, kAssociationMinFields, kAssociationFieldCount,
     "extension*?program*?description*?icon file*?icon index"},
    {setup_section::kEnvironments, kEnvironmentFieldCount, kEnvironmentFieldCount, "name*?value*?mode*?remove at uninstall"},
    {setup_section::kOthers, kOtherFieldCount, kOtherFieldCount, "kind*?file*?keep at uninstall"},
    {setup_section::kCommands, kCommandFieldCount - 1, 0, "program*?parameters*?window*?stage*?wait*?platform"},
    {setup_section::kVariables, kCommandFieldCount - 1, 0, "name*?root*?key*?value name*?type*?default"},
};

}  // namespace qz
