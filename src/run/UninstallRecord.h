#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "package/IniFile.h"

namespace qz {

// The uninstall record: an INI file whose list sections hold the keys "0",
// "1", … in the order their entries were added, each value once. Every text
// it stores stays on one line: line breaks are written as "%n", the form
// the uninstaller's own texts use.
//
// The install run is the record's only writer while it is open, so a list
// section is read once, at its first append, and then kept: an append
// looks its entry up among the values held instead of reading the whole
// section again. A list of many entries (the run's files and folders) is
// added with one write of the section, since a write per entry rewrites
// the whole file each time.
class UninstallRecord : public IniFile {
 public:
  using IniFile::IniFile;

  // Writes a value of a header section. Throws Error when the write fails.
  void WriteText(const std::string& section, const std::string& key, const std::string& text);

  // Adds the entry to the list section unless an equal value (case
  // included) is listed there already. A new entry takes the number after
  // the highest one the section lists, so that the numbers keep telling the
  // entries' order also where an earlier record has a gap. Throws Error
  // when the write fails.
  void AppendRecordEntry(const std::string& section, const std::string& entry);
  // AppendRecordEntry for each of the entries, in their order, written
  // with one write of the section. Throws Error when the write fails.
  void AppendRecordEntries(const std::string& section, const std::vector<std::string>& entries);

  // The text as the record stores it.
  static std::string OneLine(const std::string& text);

 private:
  // A list section's values, with a hash table of their indexes (open
  // addressing, -1 for a free slot) to find one without comparing them all.
  struct ListSection {
    std::string name;
    std::vector<ProfileEntry> entries;  // in file order, the held ones last
    std::vector<std::int32_t> slots;
    std::int64_t next = 0;  // one past the highest number listed

    bool Contains(const std::string& value) const;
    void Add(std::string key, std::string value);
  };
  ListSection& List(const std::string& section);
  // Adds the entry to the list held unless it is there; whether it was added.
  bool Hold(ListSection& list, const std::string& line);

  std::vector<ListSection> lists_;
};

}  // namespace qz
