/*
 * Expands the angle-bracket variables of configured texts and puts one string argument into
 * language messages. FormatMessage parses printf-like "%s" conversions by hand and allows only the
 * single argument at index 0; FormatLanguageText falls back to showing the raw text when that
 * parse fails. TextMacros::Expand first substitutes the wizard's user variables ("name?value"),
 * then each built-in token of kVariables in table order, and finally turns "<#>" into CR LF. A
 * token's value is asked of Value only when the token occurs, and comes from the platform
 * (registry, shell folders, process, system) or from the IMacroState the wizard supplies. Every
 * replacement goes through ReplaceFound, which keeps the result within kMaxTextLength.
 */
#include "package/TextMacros.h"

#include "model/ControlIds.h"
#include "package/IniFile.h"
#include "platform/NumberText.h"
#include "package/PathText.h"
#include "package/SetupConfig.h"

namespace qz {

EFormatError::~EFormatError() = default;

namespace {

// Only 'a' to 'z' change; every other byte passes through, so an upper-cased text keeps the length
// and offsets of the original, which ReplaceFound relies on.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiUpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = AsciiUpper(c);
  return result;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// At most one backslash goes: "C:\Temp\" becomes "C:\Temp", while "C:\Temp\\" keeps one.
std::string StripOneTrailingBackslash(std::string value) {
  if (!value.empty() && value.back() == '\\') value.pop_back();
  return value;
}

[[noreturn]] void InvalidFormat(std::string_view text) {
  throw EFormatError("Format '" + std::string(text) + "' invalid or incompatible with argument");
}

// Appends as much of `part` as the length bound leaves room for.
void AppendBounded(std::string& out, std::string_view part) {
  // Once out has reached the limit nothing more is added. With out at 32760 characters and a
  // 10-character part, only 7 are appended.
  if (out.size() < kMaxTextLength) out.append(part.substr(0, kMaxTextLength - out.size()));
}

// Every occurrence of upperWhat in upperText (the upper-cased text, of the
// same length) replaced by `with`, the text around it kept as written.
std::string ReplaceFound(std::string_view text, std::string_view upperText, std::string_view upperWhat,
                         std::string_view with) {
  // An empty search text would match at every position, so the text is returned unchanged, only
  // cut to the limit.
  if (upperWhat.empty()) return std::string(text.substr(0, kMaxTextLength));
  std::string result;
  std::size_t from = 0;
  // The search runs in upperText but slices are copied from text, so unmatched text keeps its
  // case. from moves past each match, so the inserted `with` is never searched again, even when it
  // contains `what`.
  for (std::size_t at; result.size() < kMaxTextLength && (at = upperText.find(upperWhat, from)) != std::string::npos;
       from = at + upperWhat.size()) {
    AppendBounded(result, text.substr(from, at - from));
    AppendBounded(result, with);
  }
  // The tail after the last match. For text "a<x>b", upperWhat "<X>" and with "Q", the match at 1
  // gives "a" then "Q", from becomes 4, and the tail "b" gives "aQb".
  AppendBounded(result, text.substr(from));
  return result;
}

// A width or precision of a conversion; larger than any text the program
// makes is refused.
std::size_t ReadCount(std::string_view text, std::size_t& i) {
  std::size_t value = 0;
  while (i < text.size() && IsDigit(text[i])) {
    // The bound is checked after every digit, so the value cannot overflow: "99999" throws at its
    // fifth digit, since 99999 > 32767.
    value = value * 10 + static_cast<std::size_t>(text[i++] - '0');
    if (value > kMaxTextLength) InvalidFormat(text);
  }
  return value;
}

constexpr const char* kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

}  // namespace

// Case folding here covers ASCII only, unlike TextMacros::Replace, which upper-cases through the
// system.
std::string ReplaceAllNoCase(std::string_view text, std::string_view what, std::string_view with) {
  return ReplaceFound(text, AsciiUpperCase(text), AsciiUpperCase(what), with);
}

// Only EFormatError falls back. Percent signs then stay as written: "Error %d<#>" with argument
// "x" gives "Error %d\r\n\r\nx".
std::string FormatLanguageText(std::string_view text, std::string_view argument) {
  try {
    return FormatMessage(text, argument);
  } catch (const EFormatError&) {
    std::string shown = ReplaceAllNoCase(text, "<#>", "\r\n");
    if (!argument.empty()) shown.append("\r\n").append(argument);
    return shown;
  }
}

std::string FormatMessage(std::string_view text, std::string_view argument) {
  std::string result;
  bool argumentUsed = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      if (result.size() < kMaxTextLength) result += text[i];
      continue;
    }
    // A '%' at the very end of the text has no conversion letter after it.
    if (++i >= text.size()) InvalidFormat(text);
    if (text[i] == '%') {
      AppendBounded(result, "%");
      continue;
    }
    // %[index:][-][width][.precision]s, with the one argument at index 0
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // Leading digits are an index only when a ':' follows them, and they must all be zeros ("0:",
    // "00:"), because the one argument is number 0. "1:" or a bare ":" throws.
    bool indexed = false;
    if (i < text.size() && text[i] == ':') {
      if (i == start || text.substr(start, i - start).find_first_not_of('0') != std::string_view::npos)
        InvalidFormat(text);
      indexed = true;
      ++i;
    } else {
      i = start;  // those digits were the width
    }
    bool leftAlign = false;
    if (i < text.size() && text[i] == '-') {
      leftAlign = true;
      ++i;
    }
    const std::size_t width = ReadCount(text, i);
    // npos means no precision; substr with npos then takes the whole argument.
    std::size_t precision = std::string_view::npos;
    if (i < text.size() && text[i] == '.') {
      ++i;
      precision = ReadCount(text, i);
    }
    // The letter must be s or S. A second conversion without an index throws, but an indexed one
    // may repeat the argument: with "ab", "%s %0:s" gives "ab ab", while "%s %s" and "%0:s %s"
    // throw.
    if (i >= text.size() || AsciiUpper(text[i]) != 'S' || (argumentUsed && !indexed)) InvalidFormat(text);
    argumentUsed = true;
    // For "%-5.2s|" with "abcd": value is "ab", padding is 3, and left alignment gives "ab   |".
    const std::string_view value = argument.substr(0, precision);
    const std::size_t padding = value.size() < width ? width - value.size() : 0;
    if (!leftAlign) AppendBounded(result, std::string(padding, ' '));
    AppendBounded(result, value);
    if (leftAlign) AppendBounded(result, std::string(padding, ' '));
  }
  // "<#>" is replaced after formatting, so a "<#>" inside the argument becomes a line break too.
  return ReplaceAllNoCase(result, "<#>", "\r\n");
}

namespace {

// Where a built-in variable's value comes from.
enum class Source : std::uint8_t {
  CurrentVersion,        // a value of HKLM's CurrentVersion key (name)
  WindowsFolder,
  SystemFolder,
  TempPath,
  Shell,                 // a shell folder (number: its CSIDL)
  ShellParent,           // the folder above a shell folder
  SystemDrive,
  ProgramFolder,         // the folder of the running setup program
  SetupProgram,          // its full path
  Control,               // a wizard control's text (number: its id)
  UserShellFolders,      // a Shell Folders value under HKCU (name)
  MachineShellFolders,   // a Shell Folders value under HKLM (name)
  ProgramGroup,
  QuickLaunch,
  Config,                // a [Setup] text (number: its SetupKey)
  Date,
  LanguageInfo,          // an [Info] value of the language file (name)
  WorkFolder,
  SystemLanguage,
};

// What number means depends on source: a CSIDL, a control id or a SetupKey. name is read only by
// the registry and language-file sources and is nullptr elsewhere.
struct Variable {
  const char* token;
  Source source;
  int number;
  const char* name;
};

// The order in which Expand replaces them.
constexpr Variable kVariables[] = {
    {"<ProgramFiles>", Source::CurrentVersion, 0, "ProgramFilesDir"},
    {"<CommonFiles>", Source::CurrentVersion, 0, "CommonFilesDir"},
    {"<WindowsDir>", Source::WindowsFolder, 0, nullptr},
    {"<SystemDir>", Source::SystemFolder, 0, nullptr},
    {"<TempDir>", Source::TempPath, 0, nullptr},
    {"<FontsDir>", Source::Shell, csidl::kFonts, nullptr},
    {"<MyDocuments>", Source::Shell, csidl::kPersonal, nullptr},
    {"<SystemDrive>", Source::SystemDrive, 0, nullptr},
    {"<CurrentDir>", Source::ProgramFolder, 0, nullptr},
    {"<InstallDir>", Source::Control, kIdEdit1, nullptr},
    {"<SentTo>", Source::Shell, csidl::kSendTo, nullptr},
    {"<Favorites>", Source::Shell, csidl::kFavorites, nullptr},
    {"<CommonFavorites>", Source::Shell, csidl::kCommonFavorites, nullptr},
    {"<Templates>", Source::Shell, csidl::kTemplates, nullptr},
    {"<AppData>", Source::Shell, csidl::kAppData, nullptr},
    {"<LocalSettings>", Source::UserShellFolders, 0, "Local Settings"},
    {"<UserProfile>", Source::ShellParent, csidl::kDesktop, nullptr},
    {"<Desktop>", Source::Shell, csidl::kDesktop, nullptr},
    {"<StartMenu>", Source::Shell, csidl::kStartMenu, nullptr},
    {"<ProgramsMenu>", Source::Shell, csidl::kPrograms, nullptr},
    {"<StartUp>", Source::Shell, csidl::kStartup, nullptr},
    {"<CommonDesktop>", Source::Shell, csidl::kCommonDesktop, nullptr},
    {"<CommonStartMenu>", Source::Shell, csidl::kCommonStartMenu, nullptr},
    {"<CommonProgramsMenu>", Source::Shell, csidl::kCommonPrograms, nullptr},
    {"<CommonStartUp>", Source::Shell, csidl::kCommonStartup, nullptr},
    {"<ProgramGroup>", Source::ProgramGroup, 0, nullptr},
    {"<QuickLaunch>", Source::QuickLaunch, 0, nullptr},
    {"<AppName>", Source::Config, static_cast<int>(SetupKey::AppName), nullptr},
    {"<AppVersion>", Source::Config, static_cast<int>(SetupKey::AppVersion), nullptr},
    {"<CompanyName>", Source::Config, static_cast<int>(SetupKey::CompanyName), nullptr},
    {"<WebSite>", Source::Config, static_cast<int>(SetupKey::WebSite), nullptr},
    {"<SupportLink>", Source::Config, static_cast<int>(SetupKey::SupportLink), nullptr},
    {"<UserName>", Source::Control, kIdEUser, nullptr},
    {"<UserCompany>", Source::Control, kIdECompany, nullptr},
    {"<Date>", Source::Date, 0, nullptr},
    {"<LocalAppData>", Source::UserShellFolders, 0, "Local AppData"},
    {"<CommonAppData>", Source::MachineShellFolders, 0, "Common AppData"},
    {"<CommonMyDocuments>", Source::MachineShellFolders, 0, "Common Documents"},
    {"<CommonTemplates>", Source::MachineShellFolders, 0, "Common Templates"},
    {"<AllUserProfile>", Source::ShellParent, csidl::kCommonDesktop, nullptr},
    {"<CustomUserInfo>", Source::Control, kIdECustomInfo, nullptr},
    {"<Language>", Source::Control, kIdComboLng, nullptr},
    {"<Lng>", Source::LanguageInfo, 0, "lng"},
    {"<LngID>", Source::LanguageInfo, 0, "id"},
    {"<SetupTempDir>", Source::WorkFolder, 0, nullptr},
    {"<SystemLngID>", Source::SystemLanguage, 0, nullptr},
    {"<BuildDate>", Source::Config, static_cast<int>(SetupKey::BuildDate), nullptr},
    {"<SetupExe>", Source::SetupProgram, 0, nullptr},
};

// A token in capitals (tokens are ASCII), in a buffer of the caller's.
std::string_view UpperToken(const char* token, char (&buffer)[32]) {
  // At most 32 characters are copied. Every token in kVariables is shorter than that, so each fits
  // whole.
  std::size_t n = 0;
  for (; token[n] && n < sizeof buffer; ++n) buffer[n] = AsciiUpper(token[n]);
  return std::string_view(buffer, n);
}

}  // namespace

const std::vector<std::string_view>& TextMacros::Tokens() {
  // Built once, on the first call. The views point at the table's string literals, so they stay
  // valid for the program's life.
  static const std::vector<std::string_view> tokens = [] {
    std::vector<std::string_view> list;
    for (const Variable& v : kVariables) list.push_back(v.token);
    return list;
  }();
  return tokens;
}

std::string TextMacros::ShellFolder(int id) { return platform_.system.SpecialFolder(id, state_.Owner()); }

std::string TextMacros::ShellFoldersValue(RegistryRoot root, const char* value) {
  // A missing key or value gives empty text.
  return platform_.registry.ReadString(root, kShellFoldersKey, value).value_or("");
}

// Resolve strips one trailing backslash, as Expand does for each inserted value.
std::string TextMacros::Resolve(std::string_view variable) { return StripOneTrailingBackslash(ResolveRaw(variable)); }

std::string TextMacros::ResolveRaw(std::string_view variable) {
  // The input is upper-cased by the system, the token by ASCII. The first match in table order
  // wins, and an unknown name yields empty text.
  const std::string upper = platform_.system.UpperCase(variable);
  for (const Variable& v : kVariables) {
    char buffer[32];
    if (upper == UpperToken(v.token, buffer)) return Value(static_cast<int>(v.source), v.number, v.name);
  }
  return {};
}

std::string TextMacros::Value(int sourceNumber, int number, const char* name) {
  ISystem& system = platform_.system;
  // Config may be null. The Config source then yields empty text, and ProgramGroup uses the
  // current user's programs menu.
  const SetupConfig* config = state_.Config();
  switch (static_cast<Source>(sourceNumber)) {
    case Source::CurrentVersion:
      return platform_.registry.ReadString(RegistryRoot::LocalMachine, kCurrentVersionKey, name).value_or("");
    case Source::WindowsFolder: return system.WindowsFolder();
    case Source::SystemFolder: return system.SystemFolder();
    case Source::TempPath: return system.TempPath();
    case Source::Shell: return ShellFolder(number);
    case Source::ShellParent: return ExtractFileDir(ShellFolder(number));
    // The first two characters of the Windows folder: "C:\Windows" gives "C:".
    case Source::SystemDrive: return system.WindowsFolder().substr(0, 2);
    case Source::ProgramFolder: return ExtractFileDir(platform_.process.ProgramPath());
    case Source::SetupProgram: return platform_.process.ProgramPath();
    case Source::Control: return state_.ControlText(number);
    case Source::UserShellFolders: return ShellFoldersValue(RegistryRoot::CurrentUser, name);
    case Source::MachineShellFolders: return ShellFoldersValue(RegistryRoot::LocalMachine, name);
    case Source::ProgramGroup: {
      const bool allUsers = config && config->AllUsersMenu();
      // The combo box holds the chosen Start-menu folder name; an empty box leaves the path ending
      // in "\".
      return ShellFolder(allUsers ? csidl::kCommonPrograms : csidl::kPrograms) + "\\" +
             state_.ControlText(kIdComboBox1);
    }
    case Source::QuickLaunch: {
      const std::string appData = ShellFoldersValue(RegistryRoot::CurrentUser, "AppData");
      // Without an AppData value the token becomes empty rather than a path that starts at
      // "Microsoft\".
      if (appData.empty()) return {};
      return IncludeTrailingBackslash(appData) + "Microsoft\\Internet Explorer\\Quick Launch";
    }
    case Source::Config: return config ? config->Text(static_cast<SetupKey>(number)) : std::string();
    case Source::Date: return system.ShortDateToday();
    case Source::LanguageInfo: {
      const IniFile* language = state_.Language();
      return language ? language->ReadString("Info", name, "") : std::string();
    }
    case Source::WorkFolder: return state_.WorkFolderPath();
    // The system's default language id as decimal text.
    case Source::SystemLanguage: return DecimalText(system.SystemDefaultLangId());
  }
  // Reached only for a source number outside the enum, which then yields empty text.
  return {};
}

std::string TextMacros::Replace(const std::string& text, std::string_view what, std::string_view with) {
  ISystem& system = platform_.system;
  // Both texts are upper-cased by the system, so letters beyond ASCII also match without regard to
  // case.
  return ReplaceFound(text, system.UpperCase(text), system.UpperCase(what), with);
}

std::string TextMacros::Expand(std::string_view text) {
  // The text is cut before the first step, so every later step starts within the limit.
  std::string result(text.substr(0, kMaxTextLength));
  try {
    for (const std::string& entry : state_.UserVariables()) {
      const std::size_t at = entry.find('?');
      // Entries without '?' or with an empty name are skipped. The value is everything after the
      // first '?': "A?b?c" gives A the value "b?c".
      if (at == std::string::npos || at == 0) continue;
      try {
        // result is assigned only when Replace returns, so a throwing replacement leaves the text
        // as it was.
        result = Replace(result, std::string_view(entry).substr(0, at), std::string_view(entry).substr(at + 1));
      } catch (...) {
        // The variable is passed over; the expansion goes on with the next.
      }
    }
  } catch (...) {
    // Without the list of user variables the built-in ones still apply.
  }
  // User variables are replaced first, so one spelled like a built-in token takes its place. A
  // built-in token inside a user value is then still expanded here.
  for (const Variable& v : kVariables) {
    try {
      char buffer[32];
      const std::string_view token = UpperToken(v.token, buffer);
      // Recomputed on each pass because earlier replacements changed result. Value, which may
      // query the registry or the shell, runs only when the token is found.
      const std::string upper = platform_.system.UpperCase(result);
      if (upper.find(token) == std::string::npos) continue;
      // An inserted value is not searched again for its own token, but later tokens of the table
      // are: a control text containing "<AppName>", put in by "<InstallDir>", is expanded further
      // on.
      result = ReplaceFound(result, upper, token, StripOneTrailingBackslash(Value(
                                                      static_cast<int>(v.source), v.number, v.name)));
    } catch (...) {
      // The token stays; the expansion goes on with the next one.
    }
  }
  try {
    // The "<#>" marks are converted last, after every variable value is in place.
    return Replace(result, "<#>", "\r\n");
  } catch (...) {
    return result;
  }
}

}  // namespace qz
