#include "package/IniFile.h"

#include "package/NumberText.h"
#include "package/PathText.h"
#include "platform/Error.h"

namespace qz {

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
  return profile_->ReadString(path_, section, key, kValueBuffer).value_or(fallback);
}

std::int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, std::int32_t fallback) const {
  const std::string text = ReadString(section, key, "");
  return ParseInt32(text).value_or(fallback);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
  return profile_->ReadKeys(path_, section, kSectionBuffer);
}

bool IniFile::SectionExists(const std::string& section) const { return !ReadSection(section).empty(); }

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
  for (const std::string& name : ReadSection(section))
    if (SameText(name, key)) return true;
  return false;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  if (!profile_->WriteString(path_, section, key, value)) throw Error("Unable to write to " + path_);
}

}  // namespace qz
