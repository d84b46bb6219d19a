#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qzpack {

// An INI file read the way the Windows profile functions read it, kept as
// its original lines so that it can be written back byte for byte with
// only the edited lines changed.
//
// Reading rules: lines end at LF (a CR before it belongs to the break);
// blanks (space, tab, vertical tab) around names and values are ignored; a
// line starting with "[" opens a section whose name ends at the first "]"
// (or at the end of the line); a line starting with ";" is a comment and no
// key; "key=value" is a key line whose key is the text before the first "="
// and whose value loses one pair of enclosing equal quotes; anything else
// is no key. Only the first section of a name counts: its first key of a
// name wins, and its key list names every key line. Names compare without
// regard to case. A byte-order mark is not skipped: it stays part of the
// first line. IniCheck.h says which of these shapes the builder refuses.
class IniDocument {
 public:
  struct Line {
    enum class Kind { Blank, Comment, Section, Key, Other };
    std::string text;  // the line without its line break
    std::string eol;   // "\r\n", "\n" or "" (last line without a break)
    Kind kind = Kind::Blank;
    std::string name;            // section name or key name, trimmed
    std::string value;           // key value as the profile functions return it
    std::size_t valueBegin = 0;  // raw value (quotes included) within text
    std::size_t valueEnd = 0;
    char quote = 0;              // the quote that enclosed the value, if any
    int section = -1;            // index of the section header line, -1 before any
    int closingBrackets = 0;     // of a header: how many "]" the line holds
  };

  explicit IniDocument(std::string_view text);

  // Index of the line that the profile functions read for section/key.
  std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const;
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Key names of the first section of that name, one per key line, in file
  // order, as the profile functions list them (a repeated key each time).
  std::vector<std::string> Keys(std::string_view section) const;
  // Index of the header line of the first section of that name.
  std::optional<std::size_t> FirstSection(std::string_view section) const;

  const Line& LineAt(std::size_t index) const { return lines_[index]; }
  std::size_t LineCount() const { return lines_.size(); }

  // Replaces the value of a key line, keeping the key, the blanks and the
  // quotes around the value as written.
  void SetValue(std::size_t index, std::string_view value);
  // Adds key=value at the end of the first section of that name (after its
  // last key line), or appends the section at the end of the file.
  void AddKey(std::string_view section, std::string_view key, std::string_view value);

  // The line break used for new lines: the file's first one, else CR LF.
  std::string LineBreak() const;
  std::string Text() const;
  // The text without its comment lines, which Windows and Wine read
  // differently; the setup program reads the rest alike on both.
  std::string TextWithoutComments() const;

 private:
  static Line ParseLine(std::string text, std::string eol);
  void EnsureBreakBefore(std::size_t index);

  // Where the profile functions find a name, built at the first look-up
  // and dropped when a line is added, so that a project of many thousand
  // [Files] lines is read in time proportional to its length: the first
  // header of each section name and, for each such header, the first line
  // of each key name (names upper-cased).
  struct Index {
    std::unordered_map<std::string, std::size_t> firstSection;
    std::unordered_map<std::size_t, std::unordered_map<std::string, std::size_t>> firstKey;
  };
  const Index& Indexed() const;

  std::vector<Line> lines_;
  mutable std::optional<Index> index_;
};

}  // namespace qzpack
