#include "run/UninstallRecord.h"

#include <cstdint>
#include <optional>

#include "platform/NumberText.h"
#include "platform/Error.h"

namespace qz {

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

namespace {

// The number of a list key as the record writes them: decimal digits only.
std::optional<std::int64_t> ListNumber(std::string_view key) {
  if (key.empty() || key.size() > 10) return std::nullopt;
  std::int64_t number = 0;
  for (const char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::uint32_t HashOf(const std::string& text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

}  // namespace

bool UninstallRecord::ListSection::Contains(const std::string& value) const {
  if (slots.empty()) return false;
  const std::size_t mask = slots.size() - 1;
  for (std::size_t at = HashOf(value) & mask; slots[at] >= 0; at = (at + 1) & mask)
    if (entries[static_cast<std::size_t>(slots[at])].value == value) return true;
  return false;
}

void UninstallRecord::ListSection::Add(std::string key, std::string value) {
  entries.push_back({std::move(key), std::move(value)});
  // At most half the slots are taken; past that the table doubles.
  if (entries.size() * 2 > slots.size()) {
    slots.assign(slots.empty() ? 64 : slots.size() * 2, -1);
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
      std::size_t at = HashOf(entries[i].value) & (slots.size() - 1);
      while (slots[at] >= 0) at = (at + 1) & (slots.size() - 1);
      slots[at] = static_cast<std::int32_t>(i);
    }
  }
  std::size_t at = HashOf(entries.back().value) & (slots.size() - 1);
  while (slots[at] >= 0) at = (at + 1) & (slots.size() - 1);
  slots[at] = static_cast<std::int32_t>(entries.size() - 1);
}

UninstallRecord::ListSection& UninstallRecord::List(const std::string& section) {
  // Section names are few and the program writes each in one spelling.
  for (ListSection& list : lists_)
    if (list.name == section) return list;
  lists_.push_back(ListSection{section, {}, {}, 0});
  ListSection& list = lists_.back();
  for (ProfileEntry& entry : ReadSectionEntries(section)) {
    const std::optional<std::int64_t> number = ListNumber(entry.key);
    list.Add(std::move(entry.key), std::move(entry.value));
    if (number && *number >= list.next) list.next = *number + 1;
  }
  return list;
}

bool UninstallRecord::Hold(ListSection& list, const std::string& line) {
  if (list.Contains(line)) return false;
  // A section numbered up to the largest number there is has no next one.
  if (list.next > INT32_MAX) throw Error("Unable to write to " + Path());
  list.Add(DecimalText(static_cast<std::int32_t>(list.next)), line);
  ++list.next;
  return true;
}

void UninstallRecord::AppendRecordEntry(const std::string& section, const std::string& entry) {
  const std::string line = OneLine(entry);
  ListSection& list = List(section);
  if (list.Contains(line)) return;
  WriteString(section, DecimalText(static_cast<std::int32_t>(list.next)), line);
  Hold(list, line);
}

namespace {

bool IsValueBlank(char c) { return c == ' ' || c == '\t' || c == '\v'; }

// The value as a line of the file that reads back as it: one that a read
// would change (blanks at an end, a pair of enclosing quotes) goes inside
// a pair of quotes, which the read takes off again.
std::string AsWritten(const std::string& value) {
  if (value.empty()) return value;
  const char first = value.front(), last = value.back();
  const bool quoted = value.size() >= 2 && (first == '"' || first == '\'') && last == first;
  if (IsValueBlank(first) || IsValueBlank(last) || quoted) return '"' + value + '"';
  return value;
}

}  // namespace

void UninstallRecord::AppendRecordEntries(const std::string& section, const std::vector<std::string>& entries) {
  ListSection& list = List(section);
  bool added = false;
  try {
    for (const std::string& entry : entries) added = Hold(list, OneLine(entry)) || added;
    if (!added) return;
    // The whole section again: the earlier entries as well, each in a form
    // that reads back as the value held.
    std::vector<ProfileEntry> lines;
    lines.reserve(list.entries.size());
    for (const ProfileEntry& entry : list.entries) lines.push_back({entry.key, AsWritten(entry.value)});
    WriteSection(section, lines);
  } catch (const Error&) {
    // What the file lacks is not held either: the section is read again.
    for (std::size_t i = 0; i < lists_.size(); ++i)
      if (&lists_[i] == &list) lists_.erase(lists_.begin() + static_cast<std::ptrdiff_t>(i));
    throw;
  }
}

}  // namespace qz
