#pragma once
#include <string>

#include "package/IniFile.h"

namespace qz {

// The uninstall record: an INI file whose list sections hold the keys "0",
// "1", … in the order their entries were added, each value once.
class UninstallRecord : public IniFile {
 public:
  using IniFile::IniFile;

  // Adds the entry to the list section unless an equal value (case
  // included) is listed there already. Throws Error when the write fails.
  void AppendRecordEntry(const std::string& section, const std::string& entry);
};

}  // namespace qz
