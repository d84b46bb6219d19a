/*
 * Finds shapes in an INI file that the setup program would misread, or that Windows and Wine read
 * differently, each as a finding with a 1-based line. CheckIniFile runs three passes. The byte
 * checks come first and stop everything when the text cannot be read as ANSI lines. Per-line
 * checks follow, then a walk over sections that tracks the section that counts, its key names and
 * the size of its key list. The findings are then stable-sorted by line. CheckSetupIni adds
 * setup.ini warnings, IsFilesKey decides which [Files] keys are read, and DescribeFinding formats
 * one finding.
 */
#include "IniCheck.h"

#include <algorithm>
#include <unordered_map>

#include "TextUtil.h"
#include "platform/NumberText.h"

namespace qzpack {

namespace {

using Kind = IniDocument::Line::Kind;

// Quotes at most 60 characters: a 100-character line shows its first 60 followed by "..." inside
// the quotes.
std::string Shown(std::string_view text) {
  constexpr std::size_t kShownLength = 60;
  std::string shown(text.substr(0, kShownLength));
  if (text.size() > kShownLength) shown += "...";
  return "\"" + shown + "\"";
}

// The 1-based line of a byte offset.
std::size_t LineOf(std::string_view bytes, std::size_t offset) {
  // Counts the newlines strictly before `offset`, which must not exceed the size: any byte of the
  // first line gives 1, and the byte just after the second "\n" gives 3.
  return 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Findings on the bytes themselves; true when the text cannot be read as
// ANSI lines at all (then nothing else is checked).
bool CheckBytes(std::string_view bytes, std::vector<IniFinding>& findings) {
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    findings.push_back({0,
                        "is UTF-16 text, which Windows and Wine read differently and the setup program's ANSI functions "
                        "may not read at all; save it as ANSI text (the Windows code page)"});
    return true;
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    findings.push_back({1,
                        "the file begins with a UTF-8 byte-order mark, which Windows reads as part of the first line, "
                        "so that line is lost (a first section's keys all read as their defaults); save the file as "
                        "ANSI text without a byte-order mark"});
  }
  // Only the first NUL is reported, and it ends checking as UTF-16 does.
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
    findings.push_back({LineOf(bytes, nul),
                        "holds a NUL byte, after which Windows and Wine read the line differently; remove it (is the "
                        "file UTF-16 without a byte-order mark?)"});
    return true;
  }
  // A CR followed by LF is an ordinary line break; the first lone CR, including one as the last
  // byte, gets a single finding and the scan stops.
  for (std::size_t at = bytes.find('\r'); at != std::string_view::npos; at = bytes.find('\r', at + 1)) {
    if (at + 1 < bytes.size() && bytes[at + 1] == '\n') continue;
    findings.push_back({LineOf(bytes, at),
                        "holds a carriage return that ends no line, where Wine starts a new line and Windows may not; "
                        "use CR LF or LF line breaks only"});
    break;
  }
  return false;
}

void CheckLine(const IniDocument& ini, std::size_t index, std::string_view rewrittenSection,
               std::vector<IniFinding>& findings) {
  const IniDocument::Line& line = ini.LineAt(index);
  // Document lines are indexed from 0, while findings count from 1.
  const std::size_t number = index + 1;
  switch (line.kind) {
    case Kind::Section:
      if (line.closingBrackets == 0) {
        findings.push_back({number, "the section header " + Shown(line.text) +
                                        " has no closing \"]\", which Windows accepts and Wine does not; add the \"]\""});
      } else if (line.closingBrackets > 1) {
        findings.push_back({number, "the section header " + Shown(line.text) +
                                        " holds a second \"]\": Windows ends the name at the first one, Wine at the "
                                        "last; keep one \"]\" on a header line"});
      }
      break;
    case Kind::Other:
      findings.push_back({number, Shown(line.text) +
                                      " is neither a [section], a key=value line nor a ;comment, and Windows and Wine "
                                      "may read it differently; write it as key=value or start it with \";\""});
      break;
    case Kind::Key:
      if (line.name.empty()) {
        findings.push_back({number, Shown(line.text) + " has no key name before its \"=\", which the setup program "
                                                       "cannot read; put a key name before the \"=\""});
      } else if (line.value.size() > kMaxValueLength && line.section >= 0) {
        const std::string& section = ini.LineAt(static_cast<std::size_t>(line.section)).name;
        if (EqualsNoCase(section, rewrittenSection)) break;
        findings.push_back({number, "the value of [" + section + "] " + line.name + " is " +
                                        std::to_string(line.value.size()) +
                                        " characters long, and the setup program reads only the first " +
                                        std::to_string(kMaxValueLength) + "; shorten it"});
      }
      break;
    default:
      break;
  }
}

// Repeated sections with keys, repeated keys in the section that counts,
// key lists too long for the buffer, keys above the first section.
void CheckSections(const IniDocument& ini, std::vector<IniFinding>& findings) {
  std::vector<std::size_t> firstHeaders;  // the header that counts, per name
  // The keys of the current section that counts, by their names as the
  // setup program compares them.
  std::unordered_map<std::string, std::size_t> keyLines;
  // Starts at 1, and each key name adds its length plus one: keys "A" and "Path" give 1 + 2 + 5 =
  // 8, and the finding fires once that total plus 1 reaches kKeyListBuffer.
  std::size_t listBytes = 1;
  bool listReported = false;
  // Index of the current section's header line, -1 before the first header; `counts` is true only
  // when that header is the first with its name.
  int current = -1;
  bool counts = false;
  for (std::size_t i = 0; i < ini.LineCount(); ++i) {
    const IniDocument::Line& line = ini.LineAt(i);
    if (line.kind == Kind::Section) {
      current = static_cast<int>(i);
      const auto first = ini.FirstSection(line.name);
      counts = first && *first == i;
      // Each header starts fresh key tracking and list size, so duplicates and list length are
      // judged per section block.
      keyLines.clear();
      listBytes = 1;
      listReported = false;
      continue;
    }
    // Keys without a name were already reported by CheckLine and take no part here.
    if (line.kind != Kind::Key || line.name.empty()) continue;
    if (current < 0) {
      findings.push_back({i + 1, "the key " + line.name +
                                     " stands above the first [section] and belongs to none, so the setup program "
                                     "never reads it; move it into its section",
                          false});
      continue;
    }
    const IniDocument::Line& header = ini.LineAt(static_cast<std::size_t>(current));
    // A repeated section gets one finding, at its first key; setting `counts` then makes its later
    // keys be checked for duplicates and list size against this block alone.
    if (!counts) {
      const std::size_t first = *ini.FirstSection(header.name);
      findings.push_back({i + 1, "the key " + line.name + " is in a second [" + header.name + "] section (line " +
                                     std::to_string(static_cast<std::size_t>(current) + 1) +
                                     "), but the setup program reads only the first one (line " +
                                     std::to_string(first + 1) + "); move the keys into the first [" + header.name +
                                     "] section"});
      // One finding per repeated section is enough.
      counts = true;
      // Names are compared upper-cased as code page 1252, so "path" and "PATH" count as the same
      // key.
      keyLines.emplace(qz::UpperCase1252(line.name), i);
      continue;
    }
    // On a duplicate, emplace keeps the first line number, which is the one the finding cites.
    const auto [earlier, isNew] = keyLines.emplace(qz::UpperCase1252(line.name), i);
    if (!isNew)
      findings.push_back({i + 1, "the key " + line.name + " is given a second time in [" + header.name +
                                     "] (first on line " + std::to_string(earlier->second + 1) +
                                     "); the setup program reads only the first; keep one of them"});
    listBytes += line.name.size() + 1;
    // The `listReported` flag limits this to one finding per section block.
    if (listBytes + 1 >= kKeyListBuffer && !listReported) {
      findings.push_back({i + 1, "the key names of [" + header.name + "] up to here take " + std::to_string(listBytes) +
                                     " bytes, but the setup program lists a section's keys through " +
                                     std::to_string(kKeyListBuffer) + ", so this key and the ones after it are lost; "
                                     "give the section fewer lines"});
      listReported = true;
    }
  }
}

}  // namespace

std::vector<IniFinding> CheckIniFile(std::string_view bytes, const IniDocument& ini,
                                     std::string_view rewrittenSection) {
  std::vector<IniFinding> findings;
  // When the bytes cannot be read as ANSI lines, the parsed lines are not checked at all.
  if (CheckBytes(bytes, findings)) return findings;
  for (std::size_t i = 0; i < ini.LineCount(); ++i) CheckLine(ini, i, rewrittenSection, findings);
  CheckSections(ini, findings);
  // The sort is stable, so findings on the same line keep their pass order: byte findings, then
  // line findings, then section findings.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const IniFinding& a, const IniFinding& b) { return a.line < b.line; });
  return findings;
}

std::vector<IniFinding> CheckSetupIni(const IniDocument& ini, int filesCount) {
  std::vector<IniFinding> findings;
  const std::optional<std::size_t> setup = ini.FirstSection("Setup");
  // A missing or unparsable UpgradeMode counts as 0; any non-zero value makes a missing
  // DisableUpdate acceptable.
  const bool upgradeMode = qz::ParseInt32(ini.Get("Setup", "UpgradeMode").value_or("")).value_or(0) != 0;
  // Only whether the key is present matters here, not its value.
  if (!upgradeMode && !ini.FindKey("Setup", "DisableUpdate")) {
    findings.push_back({setup ? *setup + 1 : 0,
                        "[Setup] has no DisableUpdate, which then counts as 1: on a machine without an earlier "
                        "installation the setup program ends with message 25 instead of installing; add "
                        "DisableUpdate=0 (or DisableUpdate=1 if the package only updates)",
                        false});
  }
  if (const auto files = ini.FirstSection("Files")) {
    // Walks the lines after the first [Files] header for as long as they belong to that header's
    // section.
    for (std::size_t i = *files + 1; i < ini.LineCount() && ini.LineAt(i).section == static_cast<int>(*files); ++i) {
      const IniDocument::Line& line = ini.LineAt(i);
      if (line.kind != Kind::Key || line.name.empty() || IsFilesKey(line.name, filesCount)) continue;
      findings.push_back({i + 1, "[Files] " + line.name +
                                     " is not one of the keys 0 to FilesCount-1 that the setup program reads "
                                     "(FilesCount is " + std::to_string(filesCount) +
                                     "), so the line is not packed; renumber it or raise FilesCount",
                          false});
    }
  }
  return findings;
}

bool IsFilesKey(std::string_view key, int filesCount) {
  // At most 9 digits, so stoi cannot overflow an int; a leading zero is refused except in "0"
  // itself. With FilesCount 12, "11" is read, while "12" and "07" are not.
  if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == '0')) return false;
  if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  return std::stoi(std::string(key)) < filesCount;
}

std::string DescribeFinding(const std::string& file, const IniFinding& finding) {
  return file + (finding.line ? " line " + std::to_string(finding.line) : std::string()) + ": " + finding.text;
}

}  // namespace qzpack
