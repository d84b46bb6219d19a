#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Profile.h"

namespace qz::test {

class MemoryFileSystem;

// The profile-string service over INI files kept in a MemoryFileSystem,
// reading as Windows does (tests/contract/ProfileContract.h holds it to
// that, and the real functions under Wine to theirs): only the first
// section of a name counts, a header name ends at the first "]" (or at the
// line's end), ";" lines are comments and never keys, names compare without
// regard to case, the first of equal keys wins and a key list names every
// occurrence, blanks around names and values and one pair of enclosing
// quotes are dropped, a UTF-8 byte-order mark stays part of the first line,
// and values are cut to the buffer. Where Windows is not known (a line
// without "=", a lone CR, a NUL), it reads as Wine does.
class MemoryProfile : public IProfile {
 public:
  explicit MemoryProfile(MemoryFileSystem& files) : files_(files) {}
  std::optional<std::string> ReadString(const std::string& file, const std::string& section, const std::string& key,
                                        std::size_t bufferSize) override;
  std::vector<std::string> ReadKeys(const std::string& file, const std::string& section,
                                    std::size_t bufferSize) override;
  std::vector<ProfileEntry> ReadEntries(const std::string& file, const std::string& section, std::size_t valueSize,
                                        std::size_t listLimit) override;
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) override;
  bool WriteSection(const std::string& file, const std::string& section,
                    const std::vector<ProfileEntry>& entries) override;
  bool DeleteKey(const std::string& file, const std::string& section, const std::string& key) override;
  void Release(const std::string& file) override;
  std::uint32_t LastError() override { return lastError; }
  // The code of the last failing write, as the system's: ERROR_PATH_NOT_FOUND
  // for a folder that is not there, ERROR_ACCESS_DENIED for a read-only file.
  std::uint32_t lastError = 0;
  int reads = 0;         // of one key
  int sectionReads = 0;  // of a whole section
  int sectionWrites = 0;

 private:
  struct Section {
    std::vector<std::string> names;              // listed, in file order
    std::map<std::string, std::string> values;   // the first of each name, by its capitals
  };
  struct Parsed {
    std::string file;  // in capitals
    std::uint64_t changes = 0;
    std::map<std::string, Section> sections;  // the first of each name, by its capitals
  };
  const Parsed* Read(const std::string& file);
  bool Fails(std::uint32_t code) {
    lastError = code;
    return false;
  }
  const Section* FindSection(const std::string& file, const std::string& section);

  MemoryFileSystem& files_;
  std::optional<Parsed> parsed_;
};

}  // namespace qz::test
