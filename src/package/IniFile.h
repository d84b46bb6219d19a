#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Profile.h"

namespace qz {

class ISystem;

// An INI file read and written through the system's profile-string service:
// names without regard to case, values of at most 2047 characters, a
// missing file, section or key gives the caller's default.
class IniFile {
 public:
  static constexpr std::size_t kValueBuffer = 2048;
  // A section's key names are listed into a buffer of this size first,
  // which grows until the list fits, up to the limit.
  static constexpr std::size_t kSectionBuffer = 16384;
  static constexpr std::size_t kSectionBufferLimit = 64u << 20;

  IniFile(IProfile& profile, std::string path) : profile_(&profile), path_(std::move(path)) {}

  const std::string& Path() const { return path_; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
  // A numbered key ("0", "1", …), as the list sections and the language
  // files write them; a missing one reads as the empty text.
  std::string ReadString(std::string_view section, int key) const;
  // Decimal, or hexadecimal written with "$" or "0x"; anything that does
  // not convert gives the fallback.
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;
  // Any non-zero integer is true.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
  // The key names of a section, in file order: all of them, as long as
  // they fit kSectionBufferLimit bytes.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // The keys of a section with their values (as ReadString reads them), in
  // file order, in one read of the file.
  std::vector<ProfileEntry> ReadSectionEntries(std::string_view section) const;
  bool SectionExists(std::string_view section) const;
  // Whether the section lists the key, names compared as the system
  // upper-cases text in the user's code page.
  bool ValueExists(std::string_view section, std::string_view key, ISystem& system) const;
  // Throws Error("Unable to write to <path>") when the write fails.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Replaces the section's lines by the entries, in one write. Throws
  // Error("Unable to write to <path>") when the write fails.
  void WriteSection(std::string_view section, const std::vector<ProfileEntry>& entries);

 private:
  IProfile* profile_;
  std::string path_;
};

}  // namespace qz
