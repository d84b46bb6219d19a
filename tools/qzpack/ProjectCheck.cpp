/*
 * Checks an author's setup.ini, taken from ProjectFacts, for lines that the setup program would
 * ignore, misread or act on differently than written, and returns each case as a Finding with a
 * 1-based line, the section and key, and a message that names the effect and the remedy. Checker
 * gathers the folder and user variables once in its constructor, then Run calls the section,
 * [Setup], language, page, [Files] and action checks in a fixed order and sorts the results by
 * line. Suggestions for misspelt names come from NearestName, which ranks candidates by edit
 * distance. FormatFinding turns a Finding into one printable line.
 */
#include "ProjectCheck.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "IniCheck.h"
#include "TextUtil.h"
#include "run/ActionFields.h"
#include "actions/ActionSections.h"
#include "actions/RegistryData.h"
#include "package/FieldList.h"
#include "platform/NumberText.h"
#include "package/SetupConfig.h"
#include "package/SetupSections.h"
#include "package/TextMacros.h"

namespace qzpack {

namespace {

using Kind = IniDocument::Line::Kind;
using qz::SetupConfig;
using qz::SetupKey;
using qz::SetupKeyType;

// Written into [Setup] by other builders; the setup program does not read
// them, and they do no harm.
constexpr const char* kUnreadSetupKeys[] = {"ExistMode", "NotRemove"};

// The built-in variables that stand for something other than a folder.
constexpr const char* kTextVariables[] = {"<AppName>",  "<AppVersion>",     "<CompanyName>",  "<WebSite>",
                                          "<SupportLink>", "<UserName>",    "<UserCompany>",  "<Date>",
                                          "<CustomUserInfo>", "<Language>", "<Lng>",          "<LngID>",
                                          "<SystemLngID>", "<BuildDate>",   "<SetupExe>"};

// The spellings the setup program acts on; any other text does nothing (or
// what the message says).
constexpr const char* kFilesModes[] = {"Overwrite", "Skip", "Ask", "Overwrite only if newer"};
// Like kFilesModes, these lists are compared exactly, so "append" or "x86 " does not match and
// produces a finding.
constexpr const char* kEnvironmentModes[] = {"Append", "Prepend", "Overwrite", "Remove"};
constexpr const char* kOtherKinds[] = {"Font", "DLL/ActiveX", "Type Library", "ScreenSaver", "Wallpaper"};
constexpr const char* kStages[] = {"Before Installation", "After Installation", "Before Uninstallation",
                                   "After Uninstallation"};
constexpr const char* kRoots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
constexpr const char* kInstallDir = "<InstallDir>";

// Exact, case-sensitive match of text against any entry of a fixed name list; a list is never
// empty here.
template <std::size_t N>
bool OneOf(std::string_view text, const char* const (&names)[N]) {
  return std::any_of(std::begin(names), std::end(names), [&](const char* name) { return text == name; });
}

template <std::size_t N>
std::string Listed(const char* const (&names)[N]) {
  std::string list;
  for (std::size_t i = 0; i < N; ++i) list += std::string(i ? ", " : "") + "\"" + names[i] + "\"";
  return list;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The spelling the program accepts that the text most likely means: the
// same letters in another case, or the nearest name.
template <std::size_t N>
std::string MeantSpelling(std::string_view text, const char* const (&names)[N]) {
  // A match that ignores case and surrounding blanks wins outright; only when none matches does
  // the edit-distance search run, and it may return an empty string.
  for (const char* name : names) {
    if (EqualsNoCase(TrimBlanks(text), name)) return name;
  }
  return NearestName(std::string(text), std::vector<std::string>(std::begin(names), std::end(names)));
}

// Accepts the usual short forms, ignoring case and blanks, so "hklm" suggests HKEY_LOCAL_MACHINE;
// other text falls back to the spelling search over kRoots.
std::string RootMeant(std::string_view root) {
  static constexpr std::pair<const char*, const char*> kShort[] = {
      {"HKCR", "HKEY_CLASSES_ROOT"}, {"HKCU", "HKEY_CURRENT_USER"}, {"HKLM", "HKEY_LOCAL_MACHINE"}, {"HKU", "HKEY_USERS"}};
  for (const auto& [shortName, name] : kShort) {
    if (EqualsNoCase(TrimBlanks(root), shortName)) return name;
  }
  return MeantSpelling(root, kRoots);
}

std::string UpperCase(std::string_view text) { return qz::UpperCase1252(std::string(text)); }

// Levenshtein distance kept in a single row: row[j] holds the distance for the prefix of a handled
// so far against b's first j letters, and diagonal keeps the old row[j-1] before it is
// overwritten. "KITTEN" against "SITTING" gives 3.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Runs all checks over one ProjectFacts; it holds references to facts and their IniDocument, so it
// must not outlive them.
class Checker {
 public:
  explicit Checker(const ProjectFacts& facts) : facts_(facts), ini_(facts.setupIni) {
    // Built-in tokens that are not in kTextVariables count as folder variables, the ones a [Files]
    // destination may start with.
    for (const std::string_view token : qz::TextMacros::Tokens()) {
      if (!OneOf(token, kTextVariables)) folderVariables_.emplace_back(token);
    }
    // A [Variables] line adds its first field as a user variable only when it has at least
    // kCommandFieldCount-1 fields and that first field is not empty.
    for (const std::string& key : ini_.Keys("Variables")) {
      const std::vector<std::string> fields = qz::ActionFields(ini_.Get("Variables", key).value_or(""));
      if (fields.size() + 1 >= qz::kCommandFieldCount && !fields[0].empty()) userVariables_.push_back(fields[0]);
    }
  }

  std::vector<Finding> Run() {
    Sections();
    SetupKeys();
    UninstallCombinations();
    DefaultLanguage();
    PageTexts();
    FinishPageFiles();
    FilesLines();
    ActionLines();
    // The sort is stable, so findings on the same line keep the order of the checks above, and the
    // file is reported top to bottom.
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return std::move(findings_);
  }

 private:
  // Lines are held 0-based in the document; findings carry the 1-based number that an editor
  // shows.
  void Add(std::size_t index, std::string section, std::string key, std::string text) {
    findings_.push_back({index + 1, std::move(section), std::move(key), std::move(text)});
  }

  // The header of the section that counts, as written ("Setup" when the
  // file has none).
  std::string SectionAsWritten(std::string_view name) const {
    // Uses the first header of that name, keeping the author's spelling of it for the message.
    const auto header = ini_.FirstSection(name);
    return header ? ini_.LineAt(*header).name : std::string(name);
  }

  // --- sections and [Setup] keys ---

  void Sections() {
    // Only the first header of each name is examined, so a repeated section is reported once; a
    // name known in another case is accepted.
    const std::vector<std::string> known(qz::kSetupSections.begin(), qz::kSetupSections.end());
    for (std::size_t i = 0; i < ini_.LineCount(); ++i) {
      const IniDocument::Line& header = ini_.LineAt(i);
      if (header.kind != Kind::Section || ini_.FirstSection(header.name) != i) continue;
      if (std::any_of(known.begin(), known.end(), [&](const std::string& k) { return EqualsNoCase(k, header.name); }))
        continue;
      // Counts the keys of the whole section name; a section with no keys is skipped because
      // nothing in it could be lost.
      const std::size_t keys = ini_.Keys(header.name).size();
      if (keys == 0) continue;  // nothing in it is lost
      const std::string nearest = NearestName(header.name, known);
      Add(i, header.name, "",
          "the setup program reads no section of this name, so its " + std::to_string(keys) +
              " line(s) do nothing; " +
              (nearest.empty() ? "move them into one of [" + Join(known, "], [") + "]"
                               : "did you mean [" + nearest + "]?"));
    }
  }

  // Joins without quotes; an empty list gives an empty string.
  static std::string Join(const std::vector<std::string>& names, const std::string& between) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : between) + name;
    return joined;
  }

  // Linear search by name without regard to case; nullopt means the setup program has no such
  // [Setup] key.
  static std::optional<SetupKey> KeyNamed(std::string_view name) {
    for (std::size_t k = 0; k < SetupConfig::KeyCount(); ++k) {
      const auto key = static_cast<SetupKey>(k);
      if (EqualsNoCase(SetupConfig::Name(key), name)) return key;
    }
    return std::nullopt;
  }

  void SetupKeys() {
    const auto header = ini_.FirstSection("Setup");
    if (!header) return;
    std::vector<std::string> known;
    for (std::size_t k = 0; k < SetupConfig::KeyCount(); ++k) known.emplace_back(SetupConfig::Name(static_cast<SetupKey>(k)));
    const std::string section = ini_.LineAt(*header).name;
    // Walks the lines after the first [Setup] header for as long as they belong to that header, so
    // keys under a later repeated [Setup] header are not visited here.
    for (std::size_t i = *header + 1; i < ini_.LineCount() && ini_.LineAt(i).section == static_cast<int>(*header); ++i) {
      const IniDocument::Line& line = ini_.LineAt(i);
      // A repeated key is reported by the file check; the first one counts.
      if (line.kind != Kind::Key || line.name.empty() || ini_.FindKey("Setup", line.name) != i) continue;
      const std::optional<SetupKey> key = KeyNamed(line.name);
      if (!key) {
        if (OneOf(line.name, kUnreadSetupKeys)) continue;
        const std::string nearest = NearestName(line.name, known);
        Add(i, section, line.name,
            "the setup program reads no key of this name and ignores the line; " +
                (nearest.empty() ? std::string("remove it or correct its name") : "did you mean " + nearest + "?"));
        continue;
      }
      CheckSetupValue(i, section, line, *key);
    }
  }

  // The fallback is the value the setup program uses when the text does not parse as a 32-bit
  // number.
  void CheckSetupValue(std::size_t index, const std::string& section, const IniDocument::Line& line, SetupKey key) {
    const std::int32_t fallback = SetupConfig::DefaultNumber(key);
    const std::optional<std::int32_t> number = qz::ParseInt32(line.value);
    switch (SetupConfig::Type(key)) {
      case SetupKeyType::Flag:
        // Only the exact texts "0" and "1" pass; "yes" gets the not-a-number message with the
        // default, and "2" is reported as reading on, with 1 suggested.
        if (line.value == "0" || line.value == "1") return;
        if (!number) {
          Add(index, section, line.name,
              Quoted(line.value) + " is not a number, so the setup program takes the default " +
                  std::to_string(fallback) + " (" + (fallback ? "on" : "off") + "); write 1 for on or 0 for off");
        } else {
          Add(index, section, line.name,
              Quoted(line.value) + " reads as " + (*number ? "on" : "off") + "; write " + (*number ? "1" : "0") +
                  ", the values the setup program is written for");
        }
        return;
      case SetupKeyType::Number:
        // FilesCount is refused by the build when it is no number.
        if (!number && key != SetupKey::FilesCount)
          Add(index, section, line.name,
              Quoted(line.value) + " is not a number, so the setup program takes the default " +
                  std::to_string(fallback) + "; write a decimal number");
        return;
      case SetupKeyType::Text:
        UnknownNames(index, section, line.name, line.value);
        return;
    }
  }

  // The value of a [Setup] number or flag as the setup program reads it.
  std::int32_t Number(SetupKey key) const {
    // An absent key or text that does not parse gives the key's default, so a flag written "on"
    // counts as its default.
    return qz::ParseInt32(ini_.Get("Setup", SetupConfig::Name(key)).value_or(""))
        .value_or(SetupConfig::DefaultNumber(key));
  }
  bool On(SetupKey key) const { return Number(key) != 0; }
  std::string Text(SetupKey key) const {
    return ini_.Get("Setup", SetupConfig::Name(key)).value_or(SetupConfig::DefaultText(key));
  }
  // The line of a [Setup] key, else that of the [Setup] header, else the first.
  std::size_t LineOf(SetupKey key) const {
    if (const auto index = ini_.FindKey("Setup", SetupConfig::Name(key))) return *index;
    return ini_.FirstSection("Setup").value_or(0);
  }
  void AddSetup(SetupKey key, std::string text) {
    Add(LineOf(key), SectionAsWritten("Setup"), SetupConfig::Name(key), std::move(text));
  }

  // Only key values are combined here; a key that is absent counts with its default through On and
  // Text.
  void UninstallCombinations() {
    const bool uninstall = On(SetupKey::Uninstall);
    if (!uninstall) {
      if (On(SetupKey::ShowAddRemove))
        AddSetup(SetupKey::ShowAddRemove,
                 "is on while Uninstall is off, so the setup program writes no Add/Remove Programs entry (the entry "
                 "needs the uninstall record); set Uninstall=1 or remove ShowAddRemove");
      for (const SetupKey key : {SetupKey::UninstallForce, SetupKey::UninstallRestart, SetupKey::VisitUninstallPage,
                                 SetupKey::Updater}) {
        if (On(key))
          AddSetup(key, "only goes into the uninstall record, which is not kept while Uninstall is off, so it does "
                        "nothing; set Uninstall=1 or remove " + std::string(SetupConfig::Name(key)));
      }
    } else if (On(SetupKey::ShowAddRemove) && TrimBlanks(Text(SetupKey::AppName)).empty()) {
      AddSetup(SetupKey::AppName,
               "is empty, so the Add/Remove Programs entry is written into the uninstall list's own key instead of "
               "a key of the application's; give AppName a value");
    }
  }

  // --- languages, pages and the finish page ---

  void DefaultLanguage() {
    // The wanted name is compared with the language names exactly; a project without language
    // files yields no finding.
    const std::string wanted = Text(SetupKey::DefaultLanguage);
    const auto& languages = facts_.languages;
    if (languages.empty() || std::find(languages.begin(), languages.end(), wanted) != languages.end()) return;
    // The setup program lists the language files as Windows does (by name,
    // without regard to case) and opens the first when the default is missing.
    std::vector<std::string> listed = languages;
    // Sorted by the 1252 upper-case form, so from {"german","English"} the program would open
    // English first, and listed.front() names it.
    std::sort(listed.begin(), listed.end(),
              [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); });
    std::string text = "the project has no " + wanted + ".lng";
    // Looks for the same name in another case, such as "english" when DefaultLanguage is
    // "English", to explain why the exact match failed.
    const auto sameLetters = std::find_if(listed.begin(), listed.end(),
                                          [&](const std::string& name) { return EqualsNoCase(name, wanted); });
    if (sameLetters != listed.end()) text += " (the setup program compares the name exactly, and " + *sameLetters +
                                             ".lng differs in case)";
    text += ", so the setup program opens in " + listed.front() +
            (On(SetupKey::AutoDetectLanguage) ? " unless the Windows language matches a file's id" : "") +
            "; set DefaultLanguage to one of " + Join(listed, ", ") + " or add " + wanted + ".lng";
    AddSetup(SetupKey::DefaultLanguage, text);
  }

  // Text file names are matched without regard to case.
  bool HasText(const std::string& name) const {
    return std::any_of(facts_.texts.begin(), facts_.texts.end(),
                       [&](const std::string& text) { return EqualsNoCase(text, name); });
  }

  void PageTexts() {
    struct Page {
      SetupKey key;
      const char* prefix;
      const char* what;
    };
    for (const Page& page : {Page{SetupKey::DialogLicense, "L", "licence"}, Page{SetupKey::DialogReadme, "R", "readme"}}) {
      // A (Default) file covers every language, so the page is checked no further; with no
      // language files, lacking stays empty and nothing is reported.
      if (!On(page.key) || HasText(std::string(page.prefix) + "(Default).rtf")) continue;
      std::vector<std::string> lacking;
      for (const std::string& language : facts_.languages) {
        if (!HasText(page.prefix + language + ".rtf")) lacking.push_back(language);
      }
      if (lacking.empty()) continue;
      AddSetup(page.key, std::string("shows the ") + page.what + " page, but the project has no " + page.prefix +
                             "(Default).rtf nor " + page.prefix + "<language>.rtf for " + Join(lacking, ", ") +
                             ", so the page stays empty; add " + page.prefix + "(Default).rtf");
    }
  }

  void FinishPageFiles() {
    struct Offer {
      SetupKey flag;
      SetupKey file;
    };
    // Each pair is a finish-page check box and the [Setup] key that names what it opens.
    for (const Offer& offer : {Offer{SetupKey::LaunchFile, SetupKey::LaunchFileName},
                               Offer{SetupKey::ViewReadme, SetupKey::ViewReadmeFile},
                               Offer{SetupKey::CustomAction, SetupKey::CustomActionCommand}}) {
      if (!On(offer.flag)) continue;
      const std::string file(TrimBlanks(Text(offer.file)));
      if (file.empty()) {
        AddSetup(offer.flag, std::string("offers a check box on the finish page, but ") + SetupConfig::Name(offer.file) +
                                 " is empty, so ticking it opens nothing; give " + SetupConfig::Name(offer.file) +
                                 " a value");
      } else if (offer.flag != SetupKey::CustomAction && !Installs(file)) {
        AddSetup(offer.file, Quoted(file) + " lies in the installation folder, but no [Files] line installs it, so "
                                            "the finish page opens nothing; correct the name or add the file");
      }
    }
  }

  // Whether a program in the installation folder is one that [Files]
  // installs; true when it names another place, which cannot be known here.
  bool Installs(const std::string& program) const {
    // Any path that does not start with <InstallDir>, case ignored, is taken as installed.
    if (!StartsWithNoCase(program, kInstallDir)) return true;
    // The builder adds the uninstaller when the package keeps a record.
    if (On(SetupKey::Uninstall) && EqualsNoCase(program, std::string(kInstallDir) + "\\Uninstall.exe")) return true;
    // Compares the trimmed destination field of each read [Files] line with the program, case
    // ignored, so "<installdir>\app.exe" matches "<InstallDir>\App.exe".
    for (const int key : InstalledKeys()) {
      const std::vector<std::string> fields =
          qz::SplitFields(ini_.Get("Files", std::to_string(key)).value_or(""), qz::kFilesFieldSeparator);
      if (!fields.empty() && EqualsNoCase(TrimBlanks(fields[0]), program)) return true;
    }
    return false;
  }

  // Collects the [Files] keys that IsFilesKey accepts for filesCount, in the order IniDocument
  // lists them; std::stoi is applied only to keys it has accepted.
  std::vector<int> InstalledKeys() const {
    std::vector<int> keys;
    for (const std::string& key : ini_.Keys("Files")) {
      if (IsFilesKey(key, facts_.filesCount)) keys.push_back(std::stoi(key));
    }
    return keys;
  }

  static bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
  }

  // --- variables ---

  bool KnownName(std::string_view token) const {
    // "<#>" passes as known besides the built-in tokens; built-ins are compared without regard to
    // case.
    if (token == "<#>") return true;
    for (const std::string_view builtIn : qz::TextMacros::Tokens()) {
      if (EqualsNoCase(builtIn, token)) return true;
    }
    // A user variable replaces its name wherever it stands.
    const std::string upper = UpperCase(token);
    // A token counts as known when it contains any user variable name, case ignored; with a
    // variable VAR, "<MYVAR>" passes as well.
    return std::any_of(userVariables_.begin(), userVariables_.end(),
                       [&](const std::string& name) { return upper.find(UpperCase(name)) != std::string::npos; });
  }

  void UnknownNames(std::size_t index, const std::string& section, const std::string& key, std::string_view text) {
    // Scans every "<", takes the letters, digits and underscores after it, and treats the run as a
    // token only when it is non-empty and closed at once by ">". "<a b>" and "<>" are passed over,
    // and in "<<X>" the scan moves on to the second "<".
    for (std::size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', open + 1)) {
      std::size_t end = open + 1;
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
      if (end == open + 1 || end >= text.size() || text[end] != '>') continue;
      const std::string_view token = text.substr(open, end - open + 1);
      if (KnownName(token)) continue;
      // Suggestions are drawn from the built-in tokens only, not from [Variables].
      std::vector<std::string> known(qz::TextMacros::Tokens().begin(), qz::TextMacros::Tokens().end());
      const std::string nearest = NearestName(std::string(token), known);
      Add(index, section, key,
          std::string(token) + " is neither a built-in variable nor one of [Variables], so the setup program leaves "
                               "it in the text as written; " +
              (nearest.empty() ? std::string("define it in [Variables] or correct its name")
                               : "did you mean " + nearest + "?"));
    }
  }

  // --- [Files] ---

  bool InFolderVariable(std::string_view destination) const {
    // An empty variable name would match every destination, so it is excluded.
    const auto starts = [&](std::string_view name) { return !name.empty() && StartsWithNoCase(destination, name); };
    return std::any_of(folderVariables_.begin(), folderVariables_.end(), starts) ||
           std::any_of(userVariables_.begin(), userVariables_.end(), starts);
  }

  void FilesLines() {
    const std::string section = SectionAsWritten("Files");
    for (const int number : InstalledKeys()) {
      const std::string key = std::to_string(number);
      // The key came from the section's own key list, so FindKey finds it and the dereference
      // holds.
      const std::size_t index = *ini_.FindKey("Files", key);
      const std::vector<std::string> f = qz::SplitFields(ini_.LineAt(index).value, qz::kFilesFieldSeparator);
      if (f.size() < 4) continue;  // refused by the build
      // Only the destination field is scanned for unknown variables here; f[2] and f[3] are
      // checked for their fixed spellings below.
      UnknownNames(index, section, key, f[0]);
      const std::string_view destination = TrimBlanks(f[0]);
      if (!InFolderVariable(destination)) {
        // A drive letter as in "C:\x" or a UNC start "\\server" marks a fixed path; "Program\x" is
        // taken as relative to the current folder.
        const bool fixed = destination.size() > 1 && (destination[1] == ':' || destination.substr(0, 2) == "\\\\");
        Add(index, section, key,
            "the destination " + Quoted(destination) + " starts with no folder variable, so the file goes " +
                (fixed ? "to that fixed path on every machine" : "to a place relative to the current folder") +
                "; start it with " + kInstallDir + " or another folder variable");
      }
      // Modes are compared untrimmed and case-sensitive, so "skip" is reported, with "Skip"
      // suggested.
      if (!OneOf(f[2], kFilesModes)) {
        const std::string meant = MeantSpelling(f[2], kFilesModes);
        Add(index, section, key,
            "the mode " + Quoted(f[2]) + " is none of " + Listed(kFilesModes) +
                ", so the setup program replaces an existing file as with \"Overwrite\"; " +
                (meant.empty() ? "write one of them" : "write \"" + meant + "\""));
      }
      YesNo(index, section, key, f[3], "remove-at-uninstall");
    }
  }

  // --- action sections ---

  void YesNo(std::size_t index, const std::string& section, const std::string& key, std::string_view field,
             const char* what) {
    // An empty field is accepted as well; "yes" or "YES" is reported because only the exact "Yes"
    // reads as yes.
    if (field == "Yes" || field == "No" || field.empty()) return;
    Add(index, section, key,
        std::string("the ") + what + " field " + Quoted(field) +
            " reads as No: the setup program takes only \"Yes\" as yes; write \"Yes\" or \"No\"");
  }

  void Window(std::size_t index, const std::string& section, const std::string& key, std::string_view field) {
    static constexpr const char* kWindows[] = {"Normal", "Maximize", "Minimize", "Hide"};
    // An empty window field is accepted without a finding.
    if (field.empty() || OneOf(field, kWindows)) return;
    const std::string meant = MeantSpelling(field, kWindows);
    Add(index, section, key,
        "the window field " + Quoted(field) + " is none of " + Listed(kWindows) +
            ", so the window opens normal; " + (meant.empty() ? "write one of them" : "write \"" + meant + "\""));
  }

  // `effect`: what the setup program does under the root it falls back to.
  void Root(std::size_t index, const std::string& section, const std::string& key, std::string_view field,
            const std::string& effect) {
    // The exact full root names pass; short forms such as HKLM are reported with their full name
    // suggested.
    if (OneOf(field, kRoots)) return;
    const std::string meant = RootMeant(field);
    Add(index, section, key,
        "the root " + Quoted(field) + " is none of " + Listed(kRoots) + ", so the setup program " + effect + "; " + (meant.empty() ? "write one of them" : "write " + meant));
  }

  void IconIndex(std::size_t index, const std::string& section, const std::string& key, std::string_view field) {
    // An empty field is accepted; otherwise the field must parse as a 32-bit number.
    if (field.empty() || qz::ParseInt32(field)) return;
    Add(index, section, key,
        "the icon index " + Quoted(field) + " is not a number, so the first icon of the file is used; write a number");
  }

  void ActionLines() {
    for (const qz::ActionSection& definition : qz::kActionSections) {
      // Sections missing from the file are skipped; present ones take the header spelling of their
      // first occurrence.
      if (!ini_.FirstSection(definition.name)) continue;
      const std::string section = SectionAsWritten(definition.name);
      std::vector<std::size_t> seen;  // a repeated key reads its first line again
      for (const std::string& key : ini_.Keys(definition.name)) {
        const std::size_t index = *ini_.FindKey(definition.name, key);
        // Without this, each repeat of a key would report the same first line again and double its
        // findings.
        if (std::find(seen.begin(), seen.end(), index) != seen.end()) continue;
        seen.push_back(index);
        const std::string& value = ini_.LineAt(index).value;
        // An empty value is not checked further here.
        if (value.empty()) continue;  // does nothing, and says so
        UnknownNames(index, section, key, value);
        const std::vector<std::string> f = qz::ActionFields(value);
        // CheckFields indexes fields directly, so it runs only after the count has passed the
        // section's minimum.
        if (!FieldCountFits(index, section, key, definition, value, f.size())) continue;
        CheckFields(index, section, key, definition.name, f);
      }
    }
  }

  bool FieldCountFits(std::size_t index, const std::string& section, const std::string& key,
                      const qz::ActionSection& definition, const std::string& value, std::size_t count) {
    // A maxFields of 0 means no upper bound; with minFields 3 and maxFields 0, a line of 2 fields
    // is reported as needing "3 or more".
    if (count >= definition.minFields && (definition.maxFields == 0 || count <= definition.maxFields)) return true;
    // The count a complete line would have: the maximum when there is one, else one more than the
    // minimum.
    const std::size_t wanted = definition.maxFields ? definition.maxFields : definition.minFields + 1;
    std::string needed = std::to_string(definition.minFields);
    if (definition.maxFields != definition.minFields)
      needed += definition.maxFields ? " or " + std::to_string(definition.maxFields) : " or more";
    std::string text = "the line has " + std::to_string(count) + " field(s) where the setup program needs " + needed +
                       " (" + definition.fields + "), so it skips the line";
    const std::string_view separator = qz::kActionFieldSeparator;
    // A line one field short whose value ends in the separator most likely had an empty last field
    // that ActionFields dropped, so that case gets its own advice.
    if (count + 1 == wanted && value.size() >= separator.size() &&
        value.compare(value.size() - separator.size(), separator.size(), separator) == 0) {
      text += "; an empty last field is lost: write a value into it";
    } else {
      text += count < wanted ? "; add the missing field(s)" : "; remove the extra field(s)";
    }
    Add(index, section, key, text);
    return false;
  }

  void CheckFields(std::size_t index, const std::string& section, const std::string& key, std::string_view name,
                   const std::vector<std::string>& f) {
    // The section name chooses the checks; the fixed indexes rely on FieldCountFits having passed,
    // and only f[4] of Extensions and f[5] of Commands are bounds-checked.
    if (name == "Shortcuts") {
      IconIndex(index, section, key, f[6]);
      Window(index, section, key, f[7]);
    } else if (name == "Registry") {
      Root(index, section, key, f[0],
           "writes under HKEY_CURRENT_USER and records the root as " + Quoted(f[0]) + " for removal");
      RegistryType(index, section, key, f[3], f[4]);
      YesNo(index, section, key, f[5], "overwrite");
      YesNo(index, section, key, f[6], "remove-at-uninstall");
    } else if (name == "INI") {
      YesNo(index, section, key, f[4], "overwrite");
      YesNo(index, section, key, f[5], "remove-at-uninstall");
    } else if (name == "Extensions") {
      // ".txt" is reported because the program adds its own dot and would register "..txt".
      if (!f[0].empty() && f[0][0] == '.')
        Add(index, section, key,
            "the extension " + Quoted(f[0]) + " starts with \".\", and the setup program adds its own, so it "
                                              "registers \"." + f[0] + "\"; write it without the dot");
      if (f.size() > 4) IconIndex(index, section, key, f[4]);
    } else if (name == "Environments") {
      if (!OneOf(f[2], kEnvironmentModes)) {
        const std::string meant = MeantSpelling(f[2], kEnvironmentModes);
        Add(index, section, key,
            "the mode " + Quoted(f[2]) + " is none of " + Listed(kEnvironmentModes) +
                ", so the setup program leaves the variable as it is; " +
                (meant.empty() ? "write one of them" : "write \"" + meant + "\""));
      }
      YesNo(index, section, key, f[3], "remove-at-uninstall");
    } else if (name == "Others") {
      // The kind is compared after trimming, but the message quotes the field as written.
      const std::string kind = qz::Trim(f[0]);
      if (!OneOf(kind, kOtherKinds)) {
        const std::string meant = MeantSpelling(kind, kOtherKinds);
        Add(index, section, key,
            "the kind " + Quoted(f[0]) + " is none of " + Listed(kOtherKinds) +
                ", so the setup program does nothing with the file; " +
                (meant.empty() ? "write one of them" : "write \"" + meant + "\""));
      }
      YesNo(index, section, key, f[2], "keep");
    } else if (name == "Commands") {
      CommandFields(index, section, key, f);
    } else if (name == "Variables") {
      Root(index, section, key, f[1], "reads the value under HKEY_CURRENT_USER");
      // The type is compared exactly, so "string" is reported.
      if (f[4] != "STRING" && f[4] != "DWORD")
        Add(index, section, key,
            "the type " + Quoted(f[4]) + " is neither \"STRING\" nor \"DWORD\", so the setup program reads a "
                                         "number and ignores a text value; write \"STRING\" or \"DWORD\"");
    }
  }

  void RegistryType(std::size_t index, const std::string& section, const std::string& key, const std::string& type,
                    const std::string& data) {
    using qz::RegistryData;
    // Encoding the probe data "0" serves only to learn whether the type name is known at all,
    // before the real data is judged.
    if (qz::EncodeRegistryData(type, "0").status == RegistryData::UnknownType) {
      static constexpr const char* kTypes[] = {"REG_SZ",    "REG_EXPAND_SZ", "REG_DWORD", "REG_BINARY",
                                               "STRING",    "DWORD",         "BINARY"};
      const std::string meant = MeantSpelling(type, kTypes);
      Add(index, section, key,
          "the type " + Quoted(type) + " is none of " + Listed(kTypes) +
              ", so the setup program writes no value (and still records it for removal); " +
              (meant.empty() ? "write one of them" : "write " + meant));
      return;
    }
    // Data with a variable is known only at install time.
    if (data.find('<') == std::string::npos &&
        qz::EncodeRegistryData(type, data).status == RegistryData::Invalid)
      Add(index, section, key,
          "the data " + Quoted(data) + " is no " + type +
              " value (a number for a DWORD, hex pairs such as 01,ab for binary data), so the setup program shows "
              "message 18 and writes nothing; correct the data");
  }

  void CommandFields(std::size_t index, const std::string& section, const std::string& key,
                     const std::vector<std::string>& f) {
    Window(index, section, key, f[2]);
    // The stage is compared untrimmed, so both the stage check and the "Before Installation" test
    // need the exact spelling.
    const std::string& stage = f[3];
    if (!OneOf(stage, kStages)) {
      const std::string meant = MeantSpelling(stage, kStages);
      Add(index, section, key,
          "the stage " + Quoted(stage) + " is none of " + Listed(kStages) + ", so the command never runs; " +
              (meant.empty() ? "write one of them" : "write \"" + meant + "\""));
    }
    YesNo(index, section, key, f[4], "wait");
    // A missing sixth field counts as empty, which is accepted.
    const std::string platform = f.size() > 5 ? qz::Trim(f[5]) : std::string();
    if (!platform.empty() && platform != "x86" && platform != "x64") {
      Add(index, section, key,
          "the platform " + Quoted(f[5]) + " is neither \"x86\" nor \"x64\", so the command runs on every "
                                           "platform; write \"x86\" or \"x64\", or leave the field empty");
    }
    const std::string program = qz::Trim(f[0]);
    // Only programs under <InstallDir> are checked for being installed at the time the stage runs.
    if (!StartsWithNoCase(program, kInstallDir)) return;
    if (stage == "Before Installation") {
      Add(index, section, key,
          Quoted(program) + " lies in the installation folder, but the stage \"Before Installation\" runs before any "
                            "file is installed, so the program is not there; run it \"After Installation\"");
    } else if (!Installs(program)) {
      Add(index, section, key,
          Quoted(program) + " lies in the installation folder, but no [Files] line installs it, so the command "
                            "fails; correct the name or add the file to [Files]");
    }
  }

  // Both references point into the caller's ProjectFacts; ini_ is its setupIni.
  const ProjectFacts& facts_;
  const IniDocument& ini_;
  // Built-in tokens other than kTextVariables, filled by the constructor.
  std::vector<std::string> folderVariables_;
  // First fields of the [Variables] lines that have enough fields; used both as known names and as
  // destination prefixes.
  std::vector<std::string> userVariables_;
  std::vector<Finding> findings_;
};

}  // namespace

std::string FormatFinding(const Finding& finding) {
  std::string where = "[" + finding.section + "]" + (finding.key.empty() ? "" : " " + finding.key);
  return "setup.ini:" + std::to_string(finding.line) + ": " + where + ": " + finding.text;
}

// The Checker is a temporary, so nothing is kept between calls.
std::vector<Finding> CheckProject(const ProjectFacts& facts) { return Checker(facts).Run(); }

std::string NearestName(const std::string& name, const std::vector<std::string>& known) {
  const std::string upper = UpperCase(TrimBlanks(name));
  // About one slip in three letters; failing that, a name cut short
  // ("After Install") or with something added ("REG_STRING").
  std::string nearest, partial;
  // The distance must stay below max(1, length/3)+1: a 9-letter name such as "OVERWRITE" allows 3
  // edits, a 3-letter one 1.
  std::size_t best = std::max<std::size_t>(1, upper.size() / 3) + 1;
  for (const std::string& candidate : known) {
    const std::string other = UpperCase(candidate);
    const std::size_t distance = EditDistance(upper, other);
    if (distance < best) {
      best = distance;
      nearest = candidate;
    }
    // "AFTER INSTALL" is 5 edits from "AFTER INSTALLATION", which misses the bound of 13/3+1=5,
    // but it is a prefix of that name, so the partial match suggests it.
    const bool cutShort = upper.size() >= 4 && other.compare(0, upper.size(), upper) == 0;
    const bool added = other.size() >= 4 && upper.find(other) != std::string::npos;
    // The first candidate in list order that fits either partial rule is kept; any close-enough
    // edit-distance match still wins over it.
    if ((cutShort || added) && partial.empty()) partial = candidate;
  }
  return nearest.empty() ? partial : nearest;
}

}  // namespace qzpack
