// The author's reference in docs/ against what the program reads: every
// [Setup] key of the key table with its type and default, every section of
// setup.ini, every built-in variable; and nothing documented that the
// program does not read.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "PackTestSupport.h"
#include "package/SetupConfig.h"
#include "package/SetupSections.h"
#include "package/TextMacros.h"

namespace qzpack::test {
namespace {

const std::filesystem::path kDocs = QZ_DOCS_DIR;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The cells of a Markdown table row, trimmed; empty for other lines.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  if (line.size() < 2 || line[0] != '|') return cells;
  std::size_t at = 1;
  for (std::size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1) {
    std::string cell = line.substr(at, bar - at);
    cell.erase(0, cell.find_first_not_of(' '));
    cell.erase(cell.find_last_not_of(' ') + 1);
    cells.push_back(cell);
  }
  return cells;
}

// "`Name`" -> "Name"; anything else -> "".
std::string Code(const std::string& cell) {
  if (cell.size() < 3 || cell.front() != '`' || cell.back() != '`') return {};
  return cell.substr(1, cell.size() - 2);
}

// The body of a "## heading" of setup-ini.md, up to the next "## ".
std::vector<std::string> Part(const std::string& heading) {
  std::vector<std::string> part;
  bool in = false;
  for (const std::string& line : Lines(ReadFile(kDocs / "setup-ini.md"))) {
    if (line.rfind("## ", 0) == 0) in = line == "## " + heading;
    else if (in) part.push_back(line);
  }
  return part;
}

struct DocumentedKey {
  std::string type;
  std::string fallback;
};

// The rows of the [Setup] table: key -> type and default as written.
std::map<std::string, DocumentedKey> DocumentedSetupKeys() {
  std::map<std::string, DocumentedKey> keys;
  for (const std::string& line : Part("[Setup]")) {
    const std::vector<std::string> cells = Cells(line);
    if (cells.size() == 5 && !Code(cells[0]).empty()) keys[Code(cells[0])] = {cells[1], cells[2]};
  }
  return keys;
}

TEST(ReferenceDocs, EverySetupKeyIsDocumentedWithItsTypeAndDefault) {
  const std::map<std::string, DocumentedKey> documented = DocumentedSetupKeys();
  ASSERT_FALSE(documented.empty()) << "no [Setup] table in docs/setup-ini.md";
  for (std::size_t i = 0; i < qz::SetupConfig::KeyCount(); ++i) {
    const auto key = static_cast<qz::SetupKey>(i);
    const std::string name = qz::SetupConfig::Name(key);
    const auto found = documented.find(name);
    if (found == documented.end()) {
      ADD_FAILURE() << "[Setup] " << name << " is read by the program but not documented in docs/setup-ini.md";
      continue;
    }
    const DocumentedKey& doc = found->second;
    if (qz::SetupConfig::IsTextKey(key)) {
      EXPECT_EQ(doc.type, "text") << name;
      EXPECT_EQ(doc.fallback, "\"" + qz::SetupConfig::DefaultText(key) + "\"") << name;
    } else {
      EXPECT_TRUE(doc.type == "flag" || doc.type == "number") << name << " is documented as " << doc.type;
      EXPECT_EQ(doc.fallback, qz::SetupConfig::DefaultText(key)) << name;
    }
  }
}

TEST(ReferenceDocs, NoSetupKeyIsDocumentedThatTheProgramDoesNotRead) {
  std::set<std::string> read;
  for (std::size_t i = 0; i < qz::SetupConfig::KeyCount(); ++i)
    read.insert(qz::SetupConfig::Name(static_cast<qz::SetupKey>(i)));
  for (const auto& [name, doc] : DocumentedSetupKeys())
    EXPECT_TRUE(read.count(name)) << "docs/setup-ini.md documents [Setup] " << name << ", which the program does not read";
}

// Every section the program reads has its "## [Name]" part with an example
// line, and no other section has one.
TEST(ReferenceDocs, TheSectionsAreThoseTheProgramReads) {
  std::set<std::string> documented;
  for (const std::string& line : Lines(ReadFile(kDocs / "setup-ini.md")))
    if (line.rfind("## [", 0) == 0 && line.back() == ']') documented.insert(line.substr(4, line.size() - 5));
  std::set<std::string> read;
  for (std::string_view section : qz::kSetupSections) read.insert(std::string(section));
  EXPECT_EQ(documented, read);

  for (std::string_view section : qz::kSetupSections) {
    if (section == qz::setup_section::kSetup) continue;
    bool example = false;
    for (const std::string& line : Part("[" + std::string(section) + "]"))
      example = example || line.rfind("0=", 0) == 0;
    EXPECT_TRUE(example) << "[" << section << "] has no example line in docs/setup-ini.md";
  }
}

TEST(ReferenceDocs, EveryBuiltInVariableIsDocumentedAndNoOther) {
  std::set<std::string> documented;
  for (const std::string& line : Lines(ReadFile(kDocs / "variables.md"))) {
    const std::vector<std::string> cells = Cells(line);
    if (!cells.empty() && Code(cells[0]).rfind('<', 0) == 0) documented.insert(Code(cells[0]));
  }
  std::set<std::string> tokens;
  for (std::string_view token : qz::TextMacros::Tokens()) tokens.insert(std::string(token));
  EXPECT_EQ(documented, tokens);
}

// The worked example is the project that the end-to-end test installs: it
// uses every section, so a section's example cannot be missing there.
TEST(ReferenceDocs, TheWorkedExampleUsesEverySection) {
  const std::string ini = ReadFile(kDocs / "example" / "setup.ini");
  for (std::string_view section : qz::kSetupSections)
    EXPECT_NE(ini.find("\n[" + std::string(section) + "]"), std::string::npos) << section;
}

}  // namespace
}  // namespace qzpack::test
