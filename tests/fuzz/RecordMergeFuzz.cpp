// The uninstall record's merge: an earlier record (any text) takes the
// entries of a new run. Every value it listed stays listed, every entry
// appended is listed once, and nothing is written over: the number of
// keys grows by exactly the entries that were new.
#include <map>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "RecordLists.h"
#include "doubles/TestPlatform.h"
#include "run/UninstallRecord.h"
#include "platform/Error.h"

namespace {

using namespace qz;

constexpr const char* kRecord = "C:\\Temp\\QZTMP123\\uninstall.ini";

// An entry as the run makes them: a path or key without blanks or quotes
// around it (the profile functions would not give those back as written).
bool Canonical(const std::string& entry) {
  if (entry.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return false;
  if (entry.size() >= IniFile::kValueBuffer) return false;
  if (entry.empty()) return true;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v'; };
  if (blank(entry.front()) || blank(entry.back())) return false;
  return !(entry.size() >= 2 && (entry.front() == '"' || entry.front() == '\'') && entry.back() == entry.front());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // earlier record \0 entry \0 entry ..., each entry led by a digit that
  // picks its list section ("0" Files, "1" Folders, … as kRecordLists).
  const std::vector<std::string> parts = fuzz::Parts(fuzz::Bytes(data, size), 1);
  test::TestPlatform p;
  p.files.AddFolder("C:\\Temp\\QZTMP123");
  p.files.AddFile(kRecord, parts[0]);

  struct List {
    std::vector<std::string> keys;
    std::set<std::string> values;
    std::set<std::string> added;  // new to the list
    bool full = false;            // the record refused a next number
  };
  std::map<std::string, List> lists;
  for (const char* section : fuzz::kRecordLists) {
    List& list = lists[section];
    list.keys = fuzz::ListKeys(p.profile, kRecord, section);
    list.values = fuzz::ListValues(p.profile, kRecord, section);
  }

  UninstallRecord record(p.profile, kRecord);
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (parts[i].empty()) continue;
    const std::string section =
        fuzz::kRecordLists[static_cast<unsigned char>(parts[i][0] - '0') % std::size(fuzz::kRecordLists)];
    const std::string entry = parts[i].substr(1);
    if (!Canonical(entry)) continue;
    List& list = lists[section];
    try {
      record.AppendRecordEntry(section, entry);
    } catch (const Error&) {
      // Only a list numbered up to the largest number may refuse an entry.
      QZ_FUZZ_CHECK(!list.values.count(entry) && !list.added.count(entry));
      list.full = true;
      continue;
    }
    const bool known = list.values.count(entry) || list.added.count(entry);
    QZ_FUZZ_CHECK(!list.full || known);
    if (!known) list.added.insert(entry);
  }

  for (const auto& [section, list] : lists) {
    const std::set<std::string> after = fuzz::ListValues(p.profile, kRecord, section);
    QZ_FUZZ_CHECK(fuzz::Keeps(list.values, after));
    QZ_FUZZ_CHECK(fuzz::Keeps(list.added, after));
    QZ_FUZZ_CHECK(fuzz::ListKeys(p.profile, kRecord, section).size() == list.keys.size() + list.added.size());
  }
  return 0;
}
