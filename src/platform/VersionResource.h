#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz {

// A file's version-information block as GetFileVersionInfoA fills it. The
// lookups may write into it (the system converts texts in place).
struct VersionInfoBlock {
  std::vector<char> data;
};

// One entry of "\VarFileInfo\Translation".
struct VersionTranslation {
  std::uint16_t language = 0;
  std::uint16_t codePage = 0;
};

class IVersionResources {
 public:
  virtual ~IVersionResources() = default;
  // The version-information block of a file; nullopt when the file has none
  // or it cannot be read.
  virtual std::optional<VersionInfoBlock> Load(const std::string& path) = 0;
  // The first entry of the translation table; nullopt when the table is
  // missing or empty.
  virtual std::optional<VersionTranslation> FirstTranslation(VersionInfoBlock& block) = 0;
  // A string value by its sub-block path ("\StringFileInfo\040904B0\FileVersion");
  // nullopt when it is missing.
  virtual std::optional<std::string> QueryString(VersionInfoBlock& block, const std::string& subBlock) = 0;
};

}  // namespace qz
