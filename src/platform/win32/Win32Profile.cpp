#include "platform/win32/Win32Profile.h"

#include "platform/win32/WinApi.h"

#include <algorithm>
#include <string_view>

namespace qz {

namespace {
// Returned in place of a missing key: a value can never hold this text,
// since it is longer than any buffer the program reads with.
constexpr char kMissing[] = "\x01qz-missing\x01";
}  // namespace

std::optional<std::string> Win32Profile::ReadString(const std::string& file, const std::string& section,
                                                    const std::string& key, std::size_t bufferSize) {
  std::string buffer(bufferSize, '\0');
  const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissing, buffer.data(),
                                                static_cast<DWORD>(bufferSize), file.c_str());
  const std::string_view value(buffer.data(), length);
  if (value == kMissing) return std::nullopt;
  // A string of the value's own length: the buffer's would go with it, and
  // a caller that keeps many values would keep a whole buffer for each.
  return std::string(value);
}

std::vector<std::string> Win32Profile::ReadKeys(const std::string& file, const std::string& section,
                                                std::size_t bufferSize) {
  std::string buffer(bufferSize, '\0');
  const DWORD length = GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(),
                                                static_cast<DWORD>(bufferSize), file.c_str());
  std::vector<std::string> keys;
  for (std::size_t at = 0; at < length;) {
    const std::size_t end = buffer.find('\0', at);
    if (end == std::string::npos || end == at) break;
    keys.push_back(buffer.substr(at, end - at));
    at = end + 1;
  }
  return keys;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A value as a key read gives it: blanks around it dropped, then one pair
// of enclosing quotes, then cut to the buffer.
std::string ValueAsRead(std::string_view text, std::size_t valueSize) {
  text = TrimBlanks(text);
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
    text.remove_prefix(1);
    text.remove_suffix(1);
  }
  return std::string(text.substr(0, valueSize == 0 ? 0 : valueSize - 1));
}

std::string UpperCase(std::string text) {
  if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

}  // namespace

std::vector<ProfileEntry> Win32Profile::ReadEntries(const std::string& file, const std::string& section,
                                                    std::size_t valueSize, std::size_t listLimit) {
  // The section's "key=value" lines, NUL after each; a text that does not
  // fit comes back cut to size - 2 characters.
  std::string buffer;
  DWORD length = 0;
  for (std::size_t size = 16384;; size *= 2) {
    buffer.assign(size, '\0');
    length = GetPrivateProfileSectionA(section.c_str(), buffer.data(), static_cast<DWORD>(size), file.c_str());
    if (length + 2 < size || size >= listLimit) break;
  }
  buffer.resize(length);

  std::vector<ProfileEntry> entries;
  for (std::size_t at = 0; at < buffer.size();) {
    std::size_t end = buffer.find('\0', at);
    if (end == std::string::npos) end = buffer.size();
    const std::string_view line(buffer.data() + at, end - at);
    at = end + 1;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = TrimBlanks(line.substr(0, equals));
    // Neither a line without a key nor a comment line is a key.
    if (key.empty() || key.front() == ';') continue;
    entries.push_back({std::string(key), ValueAsRead(line.substr(equals + 1), valueSize)});
  }
  // Keys that differ only in case are one key, and a key read finds its
  // first line: every later line of it takes the first one's value.
  std::vector<std::size_t> order(entries.size());
  std::vector<std::string> upper(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    order[i] = i;
    upper[i] = UpperCase(entries[i].key);
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return upper[a] < upper[b]; });
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (upper[order[i]] == upper[order[i - 1]]) entries[order[i]].value = entries[order[i - 1]].value;
  }
  return entries;
}

bool Win32Profile::Kept(bool written) {
  if (!written) lastError_ = GetLastError();
  return written;
}

bool Win32Profile::WriteString(const std::string& file, const std::string& section, const std::string& key,
                               const std::string& value) {
  return Kept(WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()));
}

bool Win32Profile::WriteSection(const std::string& file, const std::string& section,
                                const std::vector<ProfileEntry>& entries) {
  // "key=value" lines, a NUL after each and one more at the end.
  std::string lines;
  for (const ProfileEntry& entry : entries) {
    lines += entry.key;
    lines += '=';
    lines += entry.value;
    lines += '\0';
  }
  lines += '\0';
  return Kept(WritePrivateProfileSectionA(section.c_str(), lines.data(), file.c_str()));
}

bool Win32Profile::DeleteKey(const std::string& file, const std::string& section, const std::string& key) {
  return Kept(WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, file.c_str()));
}

void Win32Profile::Release(const std::string& file) {
  // No section, key or value: the call writes nothing and drops the cached
  // copy of the file (for a record of many thousand lines, several times
  // its size in memory).
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
}

}  // namespace qz
