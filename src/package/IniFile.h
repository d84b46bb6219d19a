#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Profile.h"

namespace qz {

// An INI file read and written through the system's profile-string service:
// names without regard to case, values of at most 2047 characters, a
// missing file, section or key gives the caller's default.
class IniFile {
 public:
  static constexpr std::size_t kValueBuffer = 2048;
  static constexpr std::size_t kSectionBuffer = 16384;

  IniFile(IProfile& profile, std::string path) : profile_(&profile), path_(std::move(path)) {}

  const std::string& Path() const { return path_; }

  std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;
  // Decimal, or hexadecimal written with "$" or "0x"; anything that does
  // not convert gives the fallback.
  std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t fallback) const;
  // Any non-zero integer is true.
  bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;
  // The key names of a section, in file order.
  std::vector<std::string> ReadSection(const std::string& section) const;
  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // Throws Error("Unable to write to <path>") when the write fails.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);

 private:
  IProfile* profile_;
  std::string path_;
};

}  // namespace qz
