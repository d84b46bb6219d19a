#include "package/PayloadLines.h"

#include <string>

#include "package/FieldList.h"
#include "package/PackageLayout.h"
#include "platform/NumberText.h"

namespace qz {

std::vector<std::int32_t> FilesLines(const SetupConfig& config, std::int32_t count) {
  std::vector<std::int32_t> lines;
  for (const std::string& key : config.ReadSection(setup_section::kFiles)) {
    const std::optional<std::int32_t> number = ParseInt32(key);
    // Only a key spelt as the run asks for it is found ("7", not "07").
    if (!number || *number < 0 || *number >= count || DecimalText(*number) != key) continue;
    // Keys stand in order as a rule; insert the others where they belong.
    std::size_t at = lines.size();
    while (at > 0 && lines[at - 1] > *number) --at;
    if (at > 0 && lines[at - 1] == *number) continue;  // the first of equal keys counts
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), *number);
  }
  return lines;
}

std::vector<std::int32_t> PayloadCabinetSizes(const SetupConfig& config) {
  std::vector<std::int32_t> sizes;
  for (const std::int32_t line : FilesLines(config, config.FilesCount())) {
    const std::string value = config.ReadString(setup_section::kFiles, line);
    if (value.empty()) continue;
    const std::vector<std::string> fields = SplitFields(value, kFilesFieldSeparator);
    // Blanks around the size are allowed, as the run reads it.
    std::string size = fields.size() < 4 ? std::string() : fields[1];
    while (!size.empty() && static_cast<unsigned char>(size.back()) <= ' ') size.pop_back();
    std::size_t blanks = 0;
    while (blanks < size.size() && static_cast<unsigned char>(size[blanks]) <= ' ') ++blanks;
    const std::optional<std::int32_t> bytes = ParseInt32(std::string_view(size).substr(blanks));
    if (!bytes || *bytes < 0) throw EPackage("a [Files] line gives no cabinet size");
    sizes.push_back(*bytes);
  }
  return sizes;
}

}  // namespace qz
