/*
 * Splits INI text into Line records that keep each line's exact bytes and line break, classifies
 * each line, and tags it with the index of the section header above it, so Text() gives the input
 * back unchanged. Look-ups go through an Index that is built on first use: the first header for
 * each upper-cased section name and, under that header, the first key line for each key name.
 * AddKey drops the index because inserting a line shifts positions. SetValue keeps it, since no
 * name changes.
 */
#include "IniDocument.h"

#include <algorithm>

#include "TextUtil.h"

namespace qzpack {

namespace {

// The profile functions' blanks: around names and values, before a line.
bool IsIniBlank(char c) { return c == ' ' || c == '\t' || c == '\v'; }

std::string_view TrimIniBlanks(std::string_view text) {
  while (!text.empty() && IsIniBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsIniBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// A trailing "\n" ends the last line rather than starting an empty one, and empty text gives no
// lines. For example, "a\r\nb" gives "a" with break "\r\n" and "b" with no break.
IniDocument::IniDocument(std::string_view text) {
  std::size_t pos = 0;
  // Index of the latest header line. Lines before any header keep -1, and a header line takes its
  // own index.
  int section = -1;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    std::string eol;
    std::size_t next;
    if (end == std::string_view::npos) {
      end = text.size();
      next = end;
    } else {
      next = end + 1;
      eol = "\n";
      // The end > pos test keeps a lone "\n" from reading before the line. A CR joins the break
      // only when it stands right before the LF.
      if (end > pos && text[end - 1] == '\r') {
        --end;
        eol = "\r\n";
      }
    }
    Line line = ParseLine(std::string(text.substr(pos, end - pos)), eol);
    if (line.kind == Line::Kind::Section) section = static_cast<int>(lines_.size());
    line.section = section;
    lines_.push_back(std::move(line));
    pos = next;
  }
}

// The tests look only at the text after leading blanks, and their order matters: ";a=b" is a
// comment and "[x]=y" is a section, never a key.
IniDocument::Line IniDocument::ParseLine(std::string text, std::string eol) {
  Line line;
  line.text = std::move(text);
  line.eol = std::move(eol);
  std::string_view view = line.text;
  std::size_t start = 0;
  while (start < view.size() && IsIniBlank(view[start])) ++start;
  std::string_view rest = view.substr(start);
  if (TrimIniBlanks(rest).empty()) {
    line.kind = Line::Kind::Blank;
  } else if (rest.front() == ';') {
    line.kind = Line::Kind::Comment;
  } else if (rest.front() == '[') {
    line.kind = Line::Kind::Section;
    std::string_view name = rest.substr(1);
    name = name.substr(0, name.find(']'));
    line.name = std::string(TrimIniBlanks(name));
    // Counts every "]" on the line, not only the one that closes the name.
    line.closingBrackets = static_cast<int>(std::count(rest.begin(), rest.end(), ']'));
  } else if (const std::size_t eq = rest.find('='); eq != std::string_view::npos) {
    line.kind = Line::Kind::Key;
    line.name = std::string(TrimIniBlanks(rest.substr(0, eq)));
    // The offsets are into the whole line, so start is added back. valueBegin and valueEnd span
    // the trimmed raw value, quotes included, which SetValue overwrites in place.
    std::size_t begin = start + eq + 1;
    std::size_t end = view.size();
    while (begin < end && IsIniBlank(view[begin])) ++begin;
    while (end > begin && IsIniBlank(view[end - 1])) --end;
    line.valueBegin = begin;
    line.valueEnd = end;
    std::string_view value = view.substr(begin, end - begin);
    // Only a matching pair is stripped: "\"x\"" gives x with quote '"', while a lone "\"" or
    // "'x\"" stays as written.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      line.quote = value.front();
      value = value.substr(1, value.size() - 2);
    }
    line.value = std::string(value);
  } else {
    line.kind = Line::Kind::Other;
  }
  return line;
}

namespace {

// A name as EqualsNoCase compares it.
std::string UpperName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(qz::Upper1252(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace

// Caches the index in the mutable member. emplace keeps the first entry for a name, which is how
// the first header and the first key win. Keys under a repeated header are filed under that
// header's own index, which FindKey never asks for.
const IniDocument::Index& IniDocument::Indexed() const {
  if (index_) return *index_;
  Index& index = index_.emplace();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == Line::Kind::Section) {
      index.firstSection.emplace(UpperName(line.name), i);
    } else if (line.kind == Line::Kind::Key && line.section >= 0) {
      // Key lines before any header (section -1) are not indexed, so no look-up reaches them.
      index.firstKey[static_cast<std::size_t>(line.section)].emplace(UpperName(line.name), i);
    }
  }
  return index;
}

std::optional<std::size_t> IniDocument::FirstSection(std::string_view section) const {
  const Index& index = Indexed();
  const auto found = index.firstSection.find(UpperName(TrimIniBlanks(section)));
  if (found == index.firstSection.end()) return std::nullopt;
  return found->second;
}

std::optional<std::size_t> IniDocument::FindKey(std::string_view section, std::string_view key) const {
  const auto first = FirstSection(section);
  if (!first) return std::nullopt;
  const Index& index = Indexed();
  const auto keys = index.firstKey.find(*first);
  if (keys == index.firstKey.end()) return std::nullopt;
  const auto found = keys->second.find(UpperName(TrimIniBlanks(key)));
  if (found == keys->second.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  if (const auto index = FindKey(section, key)) return lines_[*index].value;
  return std::nullopt;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  const auto first = FirstSection(section);
  if (!first) return keys;
  // The walk stops at the next header of any name, because that header starts a new section index.
  // Key lines with an empty name, such as "=x", are skipped here, though FindKey can still find
  // them.
  for (std::size_t i = *first + 1; i < lines_.size() && lines_[i].section == static_cast<int>(*first); ++i) {
    const Line& line = lines_[i];
    if (line.kind == Line::Kind::Key && !line.name.empty()) keys.push_back(line.name);
  }
  return keys;
}

// The line at index must be a key line. For "k = \"old\"" (valueBegin 4, valueEnd 9) and the value
// "new", raw becomes "\"new\"", the text becomes "k = \"new\"" and valueEnd stays 9.
void IniDocument::SetValue(std::size_t index, std::string_view value) {
  Line& line = lines_[index];
  std::string raw(value);
  if (line.quote != 0) raw = line.quote + raw + line.quote;
  line.text.replace(line.valueBegin, line.valueEnd - line.valueBegin, raw);
  line.valueEnd = line.valueBegin + raw.size();
  line.value = std::string(value);
}

void IniDocument::EnsureBreakBefore(std::size_t index) {
  // Gives the previous line a break when it had none, so the appended line does not run onto it.
  if (index > 0 && lines_[index - 1].eol.empty()) lines_[index - 1].eol = LineBreak();
}

void IniDocument::AddKey(std::string_view section, std::string_view key, std::string_view value) {
  const std::string text = std::string(key) + "=" + std::string(value);
  std::optional<std::size_t> header = FirstSection(section);
  if (!header) {
    lines_.push_back(ParseLine("[" + std::string(section) + "]", LineBreak()));
    lines_.back().section = static_cast<int>(lines_.size() - 1);
    EnsureBreakBefore(lines_.size() - 1);
    header = lines_.size() - 1;
  }
  std::size_t insertAt = *header + 1;
  // The new key goes after the section's last key or other line, so trailing blank and comment
  // lines stay below it. With no such line, it goes right after the header.
  for (std::size_t i = *header + 1; i < lines_.size() && lines_[i].section == static_cast<int>(*header); ++i) {
    if (lines_[i].kind == Line::Kind::Key || lines_[i].kind == Line::Kind::Other) insertAt = i + 1;
  }
  Line line = ParseLine(text, LineBreak());
  line.section = static_cast<int>(*header);
  // A new last line of the file gets no break when the file had none there.
  if (insertAt == lines_.size() && !lines_.empty() && lines_.back().eol.empty()) {
    lines_.back().eol = LineBreak();
    line.eol.clear();
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
  // Section indexes after the insertion point move by one.
  for (std::size_t i = insertAt + 1; i < lines_.size(); ++i) {
    // Example: with the header at 3 and the insert at 5, a later header at 7 moves to 8 and its
    // lines' section 7 becomes 8, while lines tagged 3 stay unchanged.
    if (lines_[i].section >= static_cast<int>(insertAt)) ++lines_[i].section;
  }
  index_.reset();  // built again at the next look-up, over the moved lines
}

std::string IniDocument::LineBreak() const {
  for (const Line& line : lines_) {
    if (!line.eol.empty()) return line.eol;
  }
  return "\r\n";
}

std::string IniDocument::Text() const {
  std::string text;
  for (const Line& line : lines_) text += line.text + line.eol;
  return text;
}

std::string IniDocument::TextWithoutComments() const {
  std::string text;
  for (const Line& line : lines_) {
    if (line.kind != Line::Kind::Comment) text += line.text + line.eol;
  }
  return text;
}

}  // namespace qzpack
