/*
 * Maps each SetupKey to its name, type and default through a table indexed by the enum, and reads
 * [Setup] values with those defaults. Text, Number and Flag pass a row's default to the plain
 * string, integer and bool reads. Numbered reads load a whole section once with ReadSectionEntries
 * into numbered_ and then answer from that cache. They use a binary search while the numbers rose
 * strictly in file order, else a scan for the first match.
 */
#include "package/SetupConfig.h"

#include <iterator>

#include "platform/NumberText.h"

namespace qz {

namespace {

// One row of the key table. text is null exactly for the Number and Flag rows, and IsTextKey,
// DefaultText and Text rely on that.
struct KeyDefinition {
  const char* name;
  const char* text;     // the default of a text, null for the others
  std::int16_t number;  // the default of a number or flag
  SetupKeyType type;
};

// In the order of SetupKey.
constexpr KeyDefinition kKeys[] = {
    {"AppName", "", 0, SetupKeyType::Text},
    {"AppVersion", "", 0, SetupKeyType::Text},
    {"CompanyName", "", 0, SetupKeyType::Text},
    {"WebSite", "", 0, SetupKeyType::Text},
    {"SupportLink", "", 0, SetupKeyType::Text},
    {"BuildDate", "", 0, SetupKeyType::Text},
    {"InstallationPath", "", 0, SetupKeyType::Text},
    {"MainExecutable", "", 0, SetupKeyType::Text},
    {"ProgramGroup", "", 0, SetupKeyType::Text},
    {"AllUsersMenu", nullptr, 0, SetupKeyType::Flag},
    {"FilesCount", nullptr, 0, SetupKeyType::Number},
    {"FilesSize", nullptr, 0, SetupKeyType::Number},
    {"Win9x", nullptr, 1, SetupKeyType::Flag},
    {"WinNT", nullptr, 1, SetupKeyType::Flag},
    {"Win2000", nullptr, 1, SetupKeyType::Flag},
    {"WinXP", nullptr, 1, SetupKeyType::Flag},
    {"WinSrv2003", nullptr, 1, SetupKeyType::Flag},
    {"WinVista", nullptr, 1, SetupKeyType::Flag},
    {"Win7", nullptr, 1, SetupKeyType::Flag},
    {"x64", nullptr, 0, SetupKeyType::Flag},
    {"Admin", nullptr, 0, SetupKeyType::Flag},
    {"Internet", nullptr, 0, SetupKeyType::Flag},
    {"CloseApp", nullptr, 0, SetupKeyType::Flag},
    {"CloseAppFile", "", 0, SetupKeyType::Text},
    {"CloseAppText", "", 0, SetupKeyType::Text},
    {"dotNET", nullptr, 0, SetupKeyType::Flag},
    {"dotNETVersion", nullptr, 0, SetupKeyType::Number},
    {"LinkDN", "", 0, SetupKeyType::Text},
    {"IE", nullptr, 0, SetupKeyType::Flag},
    {"IEVersion", "3.0", 0, SetupKeyType::Text},
    {"LinkIE", "", 0, SetupKeyType::Text},
    {"AR", nullptr, 0, SetupKeyType::Flag},
    {"ARVersion", "5.0", 0, SetupKeyType::Text},
    {"LinkAR", "", 0, SetupKeyType::Text},
    {"Java", nullptr, 0, SetupKeyType::Flag},
    {"JavaVersion", "1.2", 0, SetupKeyType::Text},
    {"LinkJR", "", 0, SetupKeyType::Text},
    {"SQL", nullptr, 0, SetupKeyType::Flag},
    {"SQLVersion", nullptr, 0, SetupKeyType::Number},
    {"LinkSQL", "", 0, SetupKeyType::Text},
    {"SQLE", nullptr, 0, SetupKeyType::Flag},
    {"SQLEVersion", nullptr, 0, SetupKeyType::Number},
    {"LinkSQLE", "", 0, SetupKeyType::Text},
    {"UpgradeMode", nullptr, 0, SetupKeyType::Number},
    {"DisableUpdate", nullptr, 1, SetupKeyType::Flag},
    {"PromptUninstall", nullptr, 1, SetupKeyType::Flag},
    {"Uninstall", nullptr, 0, SetupKeyType::Flag},
    {"ShowAddRemove", nullptr, 0, SetupKeyType::Flag},
    {"UninstallForce", nullptr, 0, SetupKeyType::Flag},
    {"UninstallRestart", nullptr, 0, SetupKeyType::Flag},
    {"VisitUninstallPage", nullptr, 0, SetupKeyType::Flag},
    {"UninstallURL", "", 0, SetupKeyType::Text},
    {"Updater", nullptr, 0, SetupKeyType::Flag},
    {"UpdateURL", "", 0, SetupKeyType::Text},
    {"SilentInstall", nullptr, 0, SetupKeyType::Flag},
    {"DialogWelcome", nullptr, 0, SetupKeyType::Flag},
    {"DialogLicense", nullptr, 0, SetupKeyType::Flag},
    {"DialogReadme", nullptr, 0, SetupKeyType::Flag},
    {"DialogUserInfo", nullptr, 0, SetupKeyType::Flag},
    {"DialogDestinationFolder", nullptr, 0, SetupKeyType::Flag},
    {"DialogProgramGroup", nullptr, 0, SetupKeyType::Flag},
    {"DialogReady", nullptr, 0, SetupKeyType::Flag},
    {"DialogFinish", nullptr, 0, SetupKeyType::Flag},
    {"DefaultLanguage", "English", 0, SetupKeyType::Text},
    {"AutoDetectLanguage", nullptr, 0, SetupKeyType::Flag},
    {"AcceptAgreement", nullptr, 0, SetupKeyType::Flag},
    {"InfoUserName", nullptr, 0, SetupKeyType::Flag},
    {"InfoCompany", nullptr, 0, SetupKeyType::Flag},
    {"InfoCustom", nullptr, 0, SetupKeyType::Flag},
    {"InfoUserNameReq", nullptr, 0, SetupKeyType::Flag},
    {"InfoCompanyReq", nullptr, 0, SetupKeyType::Flag},
    {"InfoCustomReq", nullptr, 0, SetupKeyType::Flag},
    {"InfoCustomName", "", 0, SetupKeyType::Text},
    {"RestartComputer", nullptr, 0, SetupKeyType::Flag},
    {"LaunchFile", nullptr, 0, SetupKeyType::Flag},
    {"LaunchFileName", "", 0, SetupKeyType::Text},
    {"LaunchFileChecked", nullptr, 0, SetupKeyType::Flag},
    {"ViewReadme", nullptr, 0, SetupKeyType::Flag},
    {"ViewReadmeFile", "", 0, SetupKeyType::Text},
    {"ViewReadmeChecked", nullptr, 0, SetupKeyType::Flag},
    {"CustomAction", nullptr, 0, SetupKeyType::Flag},
    {"CustomActionName", "", 0, SetupKeyType::Text},
    {"CustomActionCommand", "", 0, SetupKeyType::Text},
    {"CustomActionChecked", nullptr, 0, SetupKeyType::Flag},
};

// Only the row count is checked against the last enumerator, so the rows must also be kept in enum
// order by hand: a swap would still compile and give another key's name and default.
static_assert(std::size(kKeys) == static_cast<std::size_t>(SetupKey::CustomActionChecked) + 1,
              "one row per SetupKey");

// Indexes by the enum's value with no range check, so key must be one of the listed enumerators.
const KeyDefinition& Definition(SetupKey key) { return kKeys[static_cast<std::size_t>(key)]; }

}  // namespace

const char* SetupConfig::Name(SetupKey key) { return Definition(key).name; }

std::size_t SetupConfig::KeyCount() { return std::size(kKeys); }

// True for Text rows, whose default may still be empty.
bool SetupConfig::IsTextKey(SetupKey key) { return Definition(key).text != nullptr; }

SetupKeyType SetupConfig::Type(SetupKey key) { return Definition(key).type; }

// 0 for every Text row.
std::int32_t SetupConfig::DefaultNumber(SetupKey key) { return Definition(key).number; }

std::string SetupConfig::DefaultText(SetupKey key) {
  const KeyDefinition& d = Definition(key);
  // A number or flag default comes back as decimal text: Win9x gives "1", while IEVersion gives
  // "3.0".
  return d.text ? d.text : DecimalText(d.number);
}

std::string SetupConfig::Text(SetupKey key) const {
  const KeyDefinition& d = Definition(key);
  // For a number or flag key, the raw value is read with an empty default.
  return ReadString(setup_section::kSetup, d.name, d.text ? d.text : "");
}

std::int32_t SetupConfig::Number(SetupKey key) const {
  const KeyDefinition& d = Definition(key);
  // A missing or non-numeric value gives the row's default, so a missing FilesCount reads 0.
  return ReadInteger(setup_section::kSetup, d.name, d.number);
}

bool SetupConfig::Flag(SetupKey key) const {
  const KeyDefinition& d = Definition(key);
  // Read as an integer: "Win7=0" is false and "Win7=2" is true, while a missing Win7 is true from
  // its default of 1.
  return ReadBool(setup_section::kSetup, d.name, d.number != 0);
}

std::string SetupConfig::ReadString(std::string_view section, int key) const {
  NumberedSection* found = nullptr;
  // Section names match exactly, case included.
  for (NumberedSection& cached : numbered_)
    if (cached.name == section) found = &cached;
  if (!found) {
    // The file is read once per section name, on the first numbered read; every later read of that
    // section answers from this cache.
    found = &numbered_.emplace_back();
    found->name = std::string(section);
    // Only a key spelt as a key read asks for it ("7", not "07") answers.
    for (ProfileEntry& entry : ReadSectionEntries(section)) {
      // Example: "07" parses to 7 but DecimalText(7) is "7", so the line is skipped.
      const std::optional<std::int32_t> number = ParseInt32(entry.key);
      if (!number || DecimalText(*number) != entry.key) continue;
      // Stays true only while each number is above the last one kept, so a repeat (3, 3) or a drop
      // (5, 2) turns it off for good.
      found->ascending = found->ascending && (found->lines.empty() || found->lines.back().first < *number);
      found->lines.emplace_back(*number, std::move(entry.value));
    }
  }
  const auto& lines = found->lines;
  if (found->ascending) {
    // Numbered in order, as authors write them: a binary search.
    std::size_t low = 0, high = lines.size();
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      // Lower bound: low ends at the first line whose number is not below key.
      if (lines[middle].first < key) low = middle + 1;
      else high = middle;
    }
    return low < lines.size() && lines[low].first == key ? lines[low].second : std::string();
  }
  // Out of order or repeated: the first line of the number in file order.
  for (const auto& line : lines)
    if (line.first == key) return line.second;
  // A number with no line reads as the empty text, as in IniFile's numbered read.
  return std::string();
}

}  // namespace qz
