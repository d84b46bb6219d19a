#pragma once
#include <string>

#include "package/IniFile.h"

namespace qz {

// The uninstall record: an INI file whose list sections hold the keys "0",
// "1", … in the order their entries were added, each value once. Every text
// it stores stays on one line: line breaks are written as "%n", the form
// the uninstaller's own texts use.
class UninstallRecord : public IniFile {
 public:
  using IniFile::IniFile;

  // Writes a value of a header section. Throws Error when the write fails.
  void WriteText(const std::string& section, const std::string& key, const std::string& text);

  // Adds the entry to the list section unless an equal value (case
  // included) is listed there already. Throws Error when the write fails.
  void AppendRecordEntry(const std::string& section, const std::string& entry);

  // The text as the record stores it.
  static std::string OneLine(const std::string& text);
};

}  // namespace qz
