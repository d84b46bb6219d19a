#include "install/UninstallRecord.h"

#include <vector>

#include "package/NumberText.h"

namespace qz {

// Each CR, LF or CRLF pair becomes one "%n": "a\r\nb\nc" gives "a%nb%nc".
std::string UninstallRecord::OneLine(const std::string& text) {
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      line += "%n";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
    }
  }
  return line;
}

void UninstallRecord::WriteText(const std::string& section, const std::string& key, const std::string& text) {
  WriteString(section, key, OneLine(text));
}

void UninstallRecord::AppendRecordEntry(const std::string& section, const std::string& entry) {
  const std::string line = OneLine(entry);
  const std::vector<std::string> keys = ReadSection(section);
  for (const std::string& key : keys)
    if (ReadString(section, key, "") == line) return;
  // The new key is the number of keys already there, so a section holding "0" to "2" gets "3". The
  // comparison uses the one-line form, so an entry differing only in its line breaks counts as a
  // duplicate.
  WriteString(section, DecimalText(static_cast<std::int32_t>(keys.size())), line);
}

}  // namespace qz
