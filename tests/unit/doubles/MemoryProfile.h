#pragma once
#include "platform/Profile.h"

namespace qz::test {

class MemoryFileSystem;

// The profile-string service over INI files kept in a MemoryFileSystem,
// with the system's reading rules: names without regard to case, the
// first of equal keys wins, blanks around values and one pair of enclosing
// quotes are dropped, ";" lines are comments, values are cut to the buffer.
class MemoryProfile : public IProfile {
 public:
  explicit MemoryProfile(MemoryFileSystem& files) : files_(files) {}
  std::optional<std::string> ReadString(const std::string& file, const std::string& section, const std::string& key,
                                        std::size_t bufferSize) override;
  std::vector<std::string> ReadKeys(const std::string& file, const std::string& section,
                                    std::size_t bufferSize) override;
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) override;
  int reads = 0;

 private:
  MemoryFileSystem& files_;
};

}  // namespace qz::test
