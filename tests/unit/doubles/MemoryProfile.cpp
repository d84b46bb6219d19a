#include "doubles/MemoryProfile.h"

#include <algorithm>

#include "package/CodePage1252.h"
#include "doubles/MemoryFileSystem.h"

namespace qz::test {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Parameters lose their spaces only, not tabs.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Lines end at CR LF, LF or a lone CR; a NUL ends the text of its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    line = line.substr(0, line.find('\0'));
    lines.push_back(line);
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// One line as the profile functions see it.
struct Line {
  enum Kind { Other, Header, Comment, Key } kind = Other;
  std::string name;   // section or key
  std::string value;  // of a key, blanks and one pair of quotes gone
};

Line Parse(const std::string& raw) {
  Line line;
  const std::string_view text = TrimBlanks(raw);
  if (text.empty()) return line;
  if (text.front() == '[') {
    // The name ends at the first "]", or at the end of the line.
    const std::string_view inside = text.substr(1);
    line.kind = Line::Header;
    line.name = std::string(TrimBlanks(inside.substr(0, inside.find(']'))));
  } else if (text.front() == ';') {
    line.kind = Line::Comment;
  } else if (const std::size_t equals = text.find('='); equals != std::string_view::npos) {
    line.kind = Line::Key;
    line.name = std::string(TrimBlanks(text.substr(0, equals)));
    std::string_view value = TrimBlanks(text.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    line.value = std::string(value);
  }
  return line;
}

}  // namespace

// The file as the reads see it: the first section of each name with its key
// lines (the first of equal keys by its capitals, and every non-empty name
// in file order for the lists). Parsed again only when the file changed.
const MemoryProfile::Parsed* MemoryProfile::Read(const std::string& file) {
  if (!files_.FileExists(file)) return nullptr;
  const std::string key = UpperCase1252(file);
  if (parsed_ && parsed_->file == key && parsed_->changes == files_.changes) return &*parsed_;
  // Assigned rather than emplaced: clang decides whether Parsed can be made
  // from nothing while MemoryProfile is still incomplete, and says no.
  parsed_ = Parsed{};
  parsed_->file = key;
  parsed_->changes = files_.changes;
  Section* current = nullptr;
  for (const std::string& raw : Lines(files_.Data(file))) {
    Line line = Parse(raw);
    if (line.kind == Line::Header) {
      // Only the first section of a name is read.
      const auto [it, isNew] = parsed_->sections.try_emplace(UpperCase1252(line.name));
      current = isNew ? &it->second : nullptr;
    } else if (current && line.kind == Line::Key) {
      if (!line.name.empty()) current->names.push_back(line.name);
      current->values.try_emplace(UpperCase1252(line.name), std::move(line.value));
    }
  }
  return &*parsed_;
}

const MemoryProfile::Section* MemoryProfile::FindSection(const std::string& file, const std::string& section) {
  const Parsed* parsed = Read(file);
  if (!parsed) return nullptr;
  const auto it = parsed->sections.find(UpperCase1252(TrimSpaces(section)));
  return it == parsed->sections.end() ? nullptr : &it->second;
}

std::optional<std::string> MemoryProfile::ReadString(const std::string& file, const std::string& section,
                                                     const std::string& key, std::size_t bufferSize) {
  ++reads;
  if (bufferSize == 0) return std::nullopt;
  const Section* found = FindSection(file, section);
  if (!found) return std::nullopt;
  const auto it = found->values.find(UpperCase1252(TrimSpaces(key)));
  if (it == found->values.end()) return std::nullopt;
  return it->second.substr(0, bufferSize - 1);
}

std::vector<std::string> MemoryProfile::ReadKeys(const std::string& file, const std::string& section,
                                                 std::size_t bufferSize) {
  std::vector<std::string> keys;
  const Section* found = FindSection(file, section);
  if (!found) return keys;
  // Every key line is listed, a repeated key each time; a line with an
  // empty key is not. A list that does not fit is cut to bufferSize - 2
  // bytes, the last name with it, as the system returns it.
  const std::size_t room = bufferSize < 2 ? 0 : bufferSize - 2;
  std::size_t used = 0;
  for (const std::string& name : found->names) {
    if (used + name.size() + 2 <= bufferSize) {
      keys.push_back(name);
      used += name.size() + 1;
      continue;
    }
    if (used < room) keys.push_back(name.substr(0, room - used));
    break;
  }
  return keys;
}

std::vector<ProfileEntry> MemoryProfile::ReadEntries(const std::string& file, const std::string& section,
                                                     std::size_t valueSize, std::size_t) {
  ++sectionReads;
  std::vector<ProfileEntry> entries;
  const Section* found = FindSection(file, section);
  if (!found || valueSize == 0) return entries;
  // Each listed key with the value of its first line, as a key read gives it.
  for (const std::string& name : found->names) {
    const auto it = found->values.find(UpperCase1252(TrimSpaces(name)));
    entries.push_back({name, it == found->values.end() ? std::string() : it->second.substr(0, valueSize - 1)});
  }
  return entries;
}

namespace {
bool SameNoCase(std::string_view a, std::string_view b) { return UpperCase1252(a) == UpperCase1252(b); }
}  // namespace

bool MemoryProfile::WriteString(const std::string& file, const std::string& section, const std::string& key,
                                const std::string& value) {
  const std::string folder = file.substr(0, file.find_last_of('\\'));
  if (!files_.DirectoryExists(folder)) return Fails(file_error::kPathNotFound);
  const auto attributes = files_.GetAttributes(file);
  if (attributes && (*attributes & file_attr::kReadOnly)) return Fails(file_error::kAccessDenied);
  const std::string wantedSection(TrimSpaces(section)), wantedKey(TrimSpaces(key));
  std::vector<std::string> lines = files_.FileExists(file) ? Lines(files_.Data(file)) : std::vector<std::string>{};

  // The first section of that name, its last key line and the key itself.
  std::optional<std::size_t> header, lastKey, found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line line = Parse(lines[i]);
    if (line.kind == Line::Header) {
      if (header) break;
      if (SameNoCase(line.name, wantedSection)) header = i;
    } else if (header && line.kind == Line::Key) {
      lastKey = i;
      if (!found && SameNoCase(line.name, wantedKey)) found = i;
    }
  }
  if (found) {
    // The key keeps its spelling in the file.
    lines[*found] = Parse(lines[*found]).name + "=" + value;
  } else if (header) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastKey.value_or(*header) + 1), wantedKey + "=" + value);
  } else {
    lines.push_back("[" + wantedSection + "]");
    lines.push_back(wantedKey + "=" + value);
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  files_.AddFile(file, text, attributes.value_or(file_attr::kArchive));
  return true;
}

bool MemoryProfile::WriteSection(const std::string& file, const std::string& section,
                                 const std::vector<ProfileEntry>& entries) {
  const std::string folder = file.substr(0, file.find_last_of('\\'));
  if (!files_.DirectoryExists(folder)) return Fails(file_error::kPathNotFound);
  const auto attributes = files_.GetAttributes(file);
  if (attributes && (*attributes & file_attr::kReadOnly)) return Fails(file_error::kAccessDenied);
  ++sectionWrites;
  const std::string wanted(TrimSpaces(section));
  std::vector<std::string> lines = files_.FileExists(file) ? Lines(files_.Data(file)) : std::vector<std::string>{};
  // The lines of the first section of that name, up to the next header.
  std::size_t begin = lines.size(), end = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Parse(lines[i]).kind != Line::Header) continue;
    if (begin != lines.size()) {
      end = i;
      break;
    }
    if (SameNoCase(Parse(lines[i]).name, wanted)) begin = i + 1;
  }
  if (begin == lines.size()) {
    lines.push_back("[" + wanted + "]");
    begin = end = lines.size();
  }
  std::vector<std::string> written;
  for (const ProfileEntry& entry : entries) written.push_back(entry.key + "=" + entry.value);
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(begin), lines.begin() + static_cast<std::ptrdiff_t>(end));
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(begin), written.begin(), written.end());
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  files_.AddFile(file, text, attributes.value_or(file_attr::kArchive));
  return true;
}

bool MemoryProfile::DeleteKey(const std::string& file, const std::string& section, const std::string& key) {
  if (!files_.FileExists(file)) return true;  // nothing to remove, and no file is made
  const std::uint32_t attributes = files_.GetAttributes(file).value_or(file_attr::kArchive);
  if (attributes & file_attr::kReadOnly) return Fails(file_error::kAccessDenied);
  std::vector<std::string> lines = Lines(files_.Data(file));
  bool inSection = false, seenSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line line = Parse(lines[i]);
    if (line.kind == Line::Header) {
      if (seenSection) break;
      inSection = seenSection = SameNoCase(line.name, TrimSpaces(section));
    } else if (inSection && line.kind == Line::Key && SameNoCase(line.name, TrimSpaces(key))) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      std::string text;
      for (const std::string& kept : lines) text += kept + "\r\n";
      files_.AddFile(file, text, attributes);
      break;
    }
  }
  return true;
}

void MemoryProfile::Release(const std::string& file) {
  if (parsed_ && parsed_->file == UpperCase1252(file)) parsed_.reset();
}

}  // namespace qz::test
