#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz {

struct ProfileEntry {
  std::string key;
  std::string value;
  bool operator==(const ProfileEntry&) const = default;
};

// The system's profile-string (INI file) service. Section and key names are
// matched without regard to case; reads of a missing file, section or key
// give nothing, never an error.
class IProfile {
 public:
  virtual ~IProfile() = default;
  // The value, at most bufferSize - 1 characters; nullopt when the key is
  // missing.
  virtual std::optional<std::string> ReadString(const std::string& file, const std::string& section,
                                                const std::string& key, std::size_t bufferSize) = 0;
  // The key names of a section in file order, as far as they fit a buffer
  // of bufferSize bytes.
  virtual std::vector<std::string> ReadKeys(const std::string& file, const std::string& section,
                                            std::size_t bufferSize) = 0;
  // Every key of a section in file order with its value, in one read: the
  // keys ReadKeys lists (as long as the section's text fits listLimit
  // bytes), each with what ReadString gives for it with a buffer of
  // valueSize bytes. A long list section costs one read, not one per key.
  virtual std::vector<ProfileEntry> ReadEntries(const std::string& file, const std::string& section,
                                                std::size_t valueSize, std::size_t listLimit) = 0;
  virtual bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                           const std::string& value) = 0;
  // Replaces every line of the section (the first of its name, made at the
  // file's end when missing) by "key=value" lines, in one write of the
  // file. The values are written as given.
  virtual bool WriteSection(const std::string& file, const std::string& section,
                            const std::vector<ProfileEntry>& entries) = 0;
  // Removes the key's line from the section; the section's header stays,
  // also when no key is left in it.
  virtual bool DeleteKey(const std::string& file, const std::string& section, const std::string& key) = 0;
  // Lets go of what the service keeps of the file between calls (a parsed
  // copy of all of it, held for the next read); writes nothing. For a large
  // file that is read once and then no more.
  virtual void Release(const std::string& file) = 0;
  // The system's error code of the last write that failed, for the log.
  virtual std::uint32_t LastError() = 0;
};

}  // namespace qz
