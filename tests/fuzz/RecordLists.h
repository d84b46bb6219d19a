#pragma once
// The list sections of an uninstall record as the profile functions give
// them, read with a buffer large enough for any record a fuzz input can
// make, so that what they show does not depend on how the program lists
// keys.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "platform/Profile.h"

namespace qz::fuzz {

// The sections that the install run appends entries to.
inline constexpr const char* kRecordLists[] = {"Files", "Folders", "RegistryKeys", "RegistryValues", "INIValues"};

inline constexpr std::size_t kWholeListBuffer = 1u << 24;

// The keys of a section, one per key line, as the profile functions list them.
inline std::vector<std::string> ListKeys(IProfile& profile, const std::string& file, const std::string& section) {
  return profile.ReadKeys(file, section, kWholeListBuffer);
}

// The values of a section, each once.
inline std::set<std::string> ListValues(IProfile& profile, const std::string& file, const std::string& section) {
  std::set<std::string> values;
  for (const std::string& key : ListKeys(profile, file, section))
    values.insert(profile.ReadString(file, section, key, 2048).value_or(""));
  return values;
}

// Every value of `before` is in `after`.
inline bool Keeps(const std::set<std::string>& before, const std::set<std::string>& after) {
  for (const std::string& value : before)
    if (!after.count(value)) return false;
  return true;
}

}  // namespace qz::fuzz
