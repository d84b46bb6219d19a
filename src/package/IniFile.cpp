/*
 * Wraps IProfile calls for one file path: reads turn an absent value into the caller's fallback,
 * and writes turn a failure into Error. The integer and flag reads build on ReadString, and
 * SectionExists and ValueExists build on ReadSection, which repeats the key listing with a
 * doubling buffer until the list is known whole.
 */
#include "package/IniFile.h"

#include "platform/NumberText.h"
#include "package/PathText.h"
#include "platform/Error.h"
#include "platform/System.h"

namespace qz {

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  std::optional<std::string> value = profile_->ReadString(path_, std::string(section), std::string(key), kValueBuffer);
  // Only a nullopt from the profile selects the fallback.
  return value ? std::move(*value) : std::string(fallback);
}

std::string IniFile::ReadString(std::string_view section, int key) const {
  return ReadString(section, DecimalText(key), {});
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const {
  const std::string text = ReadString(section, key, "");
  return ParseInt32(text).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  // The fallback goes in as 1 or 0, so a missing or unconvertible value gives back the caller's
  // bool.
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  const std::string name(section);
  for (std::size_t size = kSectionBuffer;; size *= 2) {
    std::vector<std::string> keys = profile_->ReadKeys(path_, name, size);
    // A list that does not fit comes back cut to size - 2 bytes, its last
    // name shortened or gone; one that fits takes its names, their NULs and
    // one more. Only a list shorter than a cut one is known to be whole.
    std::size_t used = 0;
    for (const std::string& key : keys) used += key.size() + 1;
    // Example: 20000 bytes of names in a 16384-byte buffer come back cut, so the loop retries at
    // 32768 and returns there. At the limit the list is returned as read, whole or not.
    if (used + 2 < size || size >= kSectionBufferLimit) return keys;
  }
}

std::vector<ProfileEntry> IniFile::ReadSectionEntries(std::string_view section) const {
  return profile_->ReadEntries(path_, std::string(section), kValueBuffer, kSectionBufferLimit);
}

bool IniFile::SectionExists(std::string_view section) const { return !ReadSection(section).empty(); }

bool IniFile::ValueExists(std::string_view section, std::string_view key, ISystem& system) const {
  // Both sides go through the system's upper-casing, so names that differ only in case match.
  const std::string wanted = system.UpperCase(key);
  for (const std::string& name : ReadSection(section))
    if (system.UpperCase(name) == wanted) return true;
  return false;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (!profile_->WriteString(path_, std::string(section), std::string(key), std::string(value)))
    throw Error("Unable to write to " + path_);
}

void IniFile::WriteSection(std::string_view section, const std::vector<ProfileEntry>& entries) {
  if (!profile_->WriteSection(path_, std::string(section), entries)) throw Error("Unable to write to " + path_);
}

}  // namespace qz
