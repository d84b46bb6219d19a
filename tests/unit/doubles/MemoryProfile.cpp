#include "doubles/MemoryProfile.h"

#include <algorithm>
#include <cctype>

#include "doubles/MemoryFileSystem.h"

namespace qz::test {

namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

struct Entry {
  std::string key;
  std::string value;
};

// The entries of the first section of that name.
std::optional<std::vector<Entry>> Section(const std::string& text, const std::string& name) {
  std::optional<std::vector<Entry>> found;
  bool inside = false;
  for (const std::string& raw : Lines(text)) {
    const std::string line = Trim(raw);
    if (!line.empty() && line.front() == '[') {
      if (inside) return found;
      const auto close = line.find(']');
      inside = close != std::string::npos && SameNoCase(Trim(line.substr(1, close - 1)), name);
      if (inside) found.emplace();
      continue;
    }
    if (!inside || line.empty() || line.front() == ';') continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
      found->push_back({line, ""});
      continue;
    }
    std::string value = Trim(line.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    found->push_back({Trim(line.substr(0, equals)), value});
  }
  return found;
}

}  // namespace

std::optional<std::string> MemoryProfile::ReadString(const std::string& file, const std::string& section,
                                                     const std::string& key, std::size_t bufferSize) {
  ++reads;
  if (!files_.FileExists(file)) return std::nullopt;
  const auto entries = Section(files_.Data(file), section);
  if (!entries) return std::nullopt;
  for (const Entry& e : *entries)
    if (SameNoCase(e.key, key)) return e.value.substr(0, bufferSize - 1);
  return std::nullopt;
}

std::vector<std::string> MemoryProfile::ReadKeys(const std::string& file, const std::string& section,
                                                 std::size_t bufferSize) {
  std::vector<std::string> keys;
  if (!files_.FileExists(file)) return keys;
  const auto entries = Section(files_.Data(file), section);
  if (!entries) return keys;
  std::size_t used = 1;  // the closing NUL
  for (const Entry& e : *entries) {
    if (std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return SameNoCase(k, e.key); })) continue;
    if (used + e.key.size() + 1 > bufferSize) break;
    used += e.key.size() + 1;
    keys.push_back(e.key);
  }
  return keys;
}

bool MemoryProfile::WriteString(const std::string& file, const std::string& section, const std::string& key,
                                const std::string& value) {
  const std::string folder = file.substr(0, file.find_last_of('\\'));
  if (!files_.DirectoryExists(folder)) return false;
  std::vector<std::string> lines = files_.FileExists(file) ? Lines(files_.Data(file)) : std::vector<std::string>{};
  const std::string newLine = key + "=" + value;
  bool inside = false, done = false;
  std::size_t sectionEnd = std::string::npos;
  for (std::size_t i = 0; i < lines.size() && !done; ++i) {
    const std::string line = Trim(lines[i]);
    if (!line.empty() && line.front() == '[') {
      if (inside) break;
      inside = SameNoCase(Trim(line.substr(1, line.find(']') - 1)), section);
      if (inside) sectionEnd = i + 1;
      continue;
    }
    if (!inside) continue;
    sectionEnd = i + 1;
    const auto equals = line.find('=');
    if (equals != std::string::npos && SameNoCase(Trim(line.substr(0, equals)), key)) {
      lines[i] = newLine;
      done = true;
    }
  }
  if (!done) {
    if (sectionEnd == std::string::npos) {
      lines.push_back("[" + section + "]");
      lines.push_back(newLine);
    } else {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), newLine);
    }
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  const auto attributes = files_.GetAttributes(file);
  if (attributes && (*attributes & 0x1)) return false;
  files_.AddFile(file, text, attributes.value_or(0x20));
  return true;
}

}  // namespace qz::test
