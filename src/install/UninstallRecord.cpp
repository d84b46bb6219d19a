#include "install/UninstallRecord.h"

#include <vector>

namespace qz {

void UninstallRecord::AppendRecordEntry(const std::string& section, const std::string& entry) {
  const std::vector<std::string> keys = ReadSection(section);
  for (const std::string& key : keys)
    if (ReadString(section, key, "") == entry) return;
  WriteString(section, std::to_string(keys.size()), entry);
}

}  // namespace qz
