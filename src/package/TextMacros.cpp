#include "package/TextMacros.h"

#include "app/ControlIds.h"
#include "package/IniFile.h"
#include "package/PathText.h"
#include "package/SetupConfig.h"

namespace qz {

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiUpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = AsciiUpper(c);
  return result;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string StripOneTrailingBackslash(std::string value) {
  if (!value.empty() && value.back() == '\\') value.pop_back();
  return value;
}

[[noreturn]] void InvalidFormat(std::string_view text) {
  throw EFormatError("Format '" + std::string(text) + "' invalid or incompatible with argument");
}

// Appends as much of `part` as the length bound leaves room for.
void AppendBounded(std::string& out, std::string_view part) {
  if (out.size() < kMaxTextLength) out.append(part.substr(0, kMaxTextLength - out.size()));
}

// Every occurrence of upperWhat in upperText (the upper-cased text, of the
// same length) replaced by `with`, the text around it kept as written.
std::string ReplaceFound(std::string_view text, std::string_view upperText, std::string_view upperWhat,
                         std::string_view with) {
  if (upperWhat.empty()) return std::string(text.substr(0, kMaxTextLength));
  std::string result;
  std::size_t from = 0;
  for (std::size_t at; result.size() < kMaxTextLength && (at = upperText.find(upperWhat, from)) != std::string::npos;
       from = at + upperWhat.size()) {
    AppendBounded(result, text.substr(from, at - from));
    AppendBounded(result, with);
  }
  AppendBounded(result, text.substr(from));
  return result;
}

// A width or precision of a conversion; larger than any text the program
// makes is refused.
std::size_t ReadCount(std::string_view text, std::size_t& i) {
  std::size_t value = 0;
  while (i < text.size() && IsDigit(text[i])) {
    value = value * 10 + static_cast<std::size_t>(text[i++] - '0');
    if (value > kMaxTextLength) InvalidFormat(text);
  }
  return value;
}

constexpr const char* kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

}  // namespace

std::string ReplaceAllNoCase(std::string_view text, std::string_view what, std::string_view with) {
  return ReplaceFound(text, AsciiUpperCase(text), AsciiUpperCase(what), with);
}

std::string FormatMessage(std::string_view text, std::string_view argument) {
  std::string result;
  bool argumentUsed = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      if (result.size() < kMaxTextLength) result += text[i];
      continue;
    }
    if (++i >= text.size()) InvalidFormat(text);
    if (text[i] == '%') {
      AppendBounded(result, "%");
      continue;
    }
    // %[index:][-][width][.precision]s, with the one argument at index 0
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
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
    std::size_t precision = std::string_view::npos;
    if (i < text.size() && text[i] == '.') {
      ++i;
      precision = ReadCount(text, i);
    }
    if (i >= text.size() || AsciiUpper(text[i]) != 'S' || (argumentUsed && !indexed)) InvalidFormat(text);
    argumentUsed = true;
    const std::string_view value = argument.substr(0, precision);
    const std::size_t padding = value.size() < width ? width - value.size() : 0;
    if (!leftAlign) AppendBounded(result, std::string(padding, ' '));
    AppendBounded(result, value);
    if (leftAlign) AppendBounded(result, std::string(padding, ' '));
  }
  return ReplaceAllNoCase(result, "<#>", "\r\n");
}

const std::vector<std::string_view>& TextMacros::Tokens() {
  static const std::vector<std::string_view> tokens = {
      "<ProgramFiles>",    "<CommonFiles>",   "<WindowsDir>",         "<SystemDir>",       "<TempDir>",
      "<FontsDir>",        "<MyDocuments>",   "<SystemDrive>",        "<CurrentDir>",      "<InstallDir>",
      "<SentTo>",          "<Favorites>",     "<CommonFavorites>",    "<Templates>",       "<AppData>",
      "<LocalSettings>",   "<UserProfile>",   "<Desktop>",            "<StartMenu>",       "<ProgramsMenu>",
      "<StartUp>",         "<CommonDesktop>", "<CommonStartMenu>",    "<CommonProgramsMenu>", "<CommonStartUp>",
      "<ProgramGroup>",    "<QuickLaunch>",   "<AppName>",            "<AppVersion>",      "<CompanyName>",
      "<WebSite>",         "<SupportLink>",   "<UserName>",           "<UserCompany>",     "<Date>",
      "<LocalAppData>",    "<CommonAppData>", "<CommonMyDocuments>",  "<CommonTemplates>", "<AllUserProfile>",
      "<CustomUserInfo>",  "<Language>",      "<Lng>",                "<LngID>",           "<SetupTempDir>",
      "<SystemLngID>",     "<BuildDate>",     "<SetupExe>",
  };
  return tokens;
}

std::string TextMacros::ShellFolder(int id) { return platform_.system.SpecialFolder(id, state_.Owner()); }

std::string TextMacros::ShellFoldersValue(RegistryRoot root, const char* value) {
  return platform_.registry.ReadString(root, kShellFoldersKey, value).value_or("");
}

std::string TextMacros::Resolve(std::string_view variable) { return StripOneTrailingBackslash(ResolveRaw(variable)); }

std::string TextMacros::ResolveRaw(std::string_view variable) {
  const std::string v = platform_.system.UpperCase(variable);
  auto is = [&](const char* token) { return v == AsciiUpperCase(token); };
  auto config = [&](std::string (SetupConfig::*read)() const) {
    const SetupConfig* c = state_.Config();
    return c ? (c->*read)() : std::string();
  };
  auto language = [&](const char* key) {
    const IniFile* l = state_.Language();
    return l ? l->ReadString("Info", key, "") : std::string();
  };
  ISystem& system = platform_.system;
  IRegistry& registry = platform_.registry;

  if (is("<ProgramFiles>")) return registry.ReadString(RegistryRoot::LocalMachine, kCurrentVersionKey, "ProgramFilesDir").value_or("");
  if (is("<CommonFiles>")) return registry.ReadString(RegistryRoot::LocalMachine, kCurrentVersionKey, "CommonFilesDir").value_or("");
  if (is("<WindowsDir>")) return system.WindowsFolder();
  if (is("<SystemDir>")) return system.SystemFolder();
  if (is("<TempDir>")) return system.TempPath();
  if (is("<FontsDir>")) return ShellFolder(csidl::kFonts);
  if (is("<MyDocuments>")) return ShellFolder(csidl::kPersonal);
  if (is("<SystemDrive>")) return system.WindowsFolder().substr(0, 2);
  if (is("<CurrentDir>")) return ExtractFileDir(platform_.process.ProgramPath());
  if (is("<InstallDir>")) return state_.ControlText(kIdEdit1);
  if (is("<SentTo>")) return ShellFolder(csidl::kSendTo);
  if (is("<Favorites>")) return ShellFolder(csidl::kFavorites);
  if (is("<CommonFavorites>")) return ShellFolder(csidl::kCommonFavorites);
  if (is("<Templates>")) return ShellFolder(csidl::kTemplates);
  if (is("<AppData>")) return ShellFolder(csidl::kAppData);
  if (is("<LocalSettings>")) return ShellFoldersValue(RegistryRoot::CurrentUser, "Local Settings");
  if (is("<UserProfile>")) return ExtractFileDir(ShellFolder(csidl::kDesktop));
  if (is("<Desktop>")) return ShellFolder(csidl::kDesktop);
  if (is("<StartMenu>")) return ShellFolder(csidl::kStartMenu);
  if (is("<ProgramsMenu>")) return ShellFolder(csidl::kPrograms);
  if (is("<StartUp>")) return ShellFolder(csidl::kStartup);
  if (is("<CommonDesktop>")) return ShellFolder(csidl::kCommonDesktop);
  if (is("<CommonStartMenu>")) return ShellFolder(csidl::kCommonStartMenu);
  if (is("<CommonProgramsMenu>")) return ShellFolder(csidl::kCommonPrograms);
  if (is("<CommonStartUp>")) return ShellFolder(csidl::kCommonStartup);
  if (is("<ProgramGroup>")) {
    const SetupConfig* c = state_.Config();
    const bool allUsers = c && c->AllUsersMenu();
    return ShellFolder(allUsers ? csidl::kCommonPrograms : csidl::kPrograms) + "\\" +
           state_.ControlText(kIdComboBox1);
  }
  if (is("<QuickLaunch>")) {
    const std::string appData = ShellFoldersValue(RegistryRoot::CurrentUser, "AppData");
    if (appData.empty()) return {};
    return IncludeTrailingBackslash(appData) + "Microsoft\\Internet Explorer\\Quick Launch";
  }
  if (is("<AppName>")) return config(&SetupConfig::AppName);
  if (is("<AppVersion>")) return config(&SetupConfig::AppVersion);
  if (is("<CompanyName>")) return config(&SetupConfig::CompanyName);
  if (is("<WebSite>")) return config(&SetupConfig::WebSite);
  if (is("<SupportLink>")) return config(&SetupConfig::SupportLink);
  if (is("<UserName>")) return state_.ControlText(kIdEUser);
  if (is("<UserCompany>")) return state_.ControlText(kIdECompany);
  if (is("<Date>")) return system.ShortDateToday();
  if (is("<LocalAppData>")) return ShellFoldersValue(RegistryRoot::CurrentUser, "Local AppData");
  if (is("<CommonAppData>")) return ShellFoldersValue(RegistryRoot::LocalMachine, "Common AppData");
  if (is("<CommonMyDocuments>")) return ShellFoldersValue(RegistryRoot::LocalMachine, "Common Documents");
  if (is("<CommonTemplates>")) return ShellFoldersValue(RegistryRoot::LocalMachine, "Common Templates");
  if (is("<AllUserProfile>")) return ExtractFileDir(ShellFolder(csidl::kCommonDesktop));
  if (is("<CustomUserInfo>")) return state_.ControlText(kIdECustomInfo);
  if (is("<Language>")) return state_.ControlText(kIdComboLng);
  if (is("<Lng>")) return language("lng");
  if (is("<LngID>")) return language("id");
  if (is("<SetupTempDir>")) return state_.WorkFolderPath();
  if (is("<SystemLngID>")) return std::to_string(system.SystemDefaultLangId());
  if (is("<BuildDate>")) return config(&SetupConfig::BuildDate);
  if (is("<SetupExe>")) return platform_.process.ProgramPath();
  return {};
}

std::string TextMacros::Replace(const std::string& text, std::string_view what, std::string_view with) {
  ISystem& system = platform_.system;
  return ReplaceFound(text, system.UpperCase(text), system.UpperCase(what), with);
}

std::string TextMacros::Expand(std::string_view text) {
  std::string result(text.substr(0, kMaxTextLength));
  try {
    for (const std::string& entry : state_.UserVariables()) {
      const std::size_t at = entry.find('?');
      if (at == std::string::npos || at == 0) continue;
      try {
        result = Replace(result, std::string_view(entry).substr(0, at), std::string_view(entry).substr(at + 1));
      } catch (...) {
        // The variable is passed over; the expansion goes on with the next.
      }
    }
  } catch (...) {
    // Without the list of user variables the built-in ones still apply.
  }
  for (std::string_view token : Tokens()) {
    try {
      if (platform_.system.UpperCase(result).find(AsciiUpperCase(token)) == std::string::npos) continue;
      result = Replace(result, token, Resolve(token));
    } catch (...) {
      // The token stays; the expansion goes on with the next one.
    }
  }
  try {
    return Replace(result, "<#>", "\r\n");
  } catch (...) {
    return result;
  }
}

}  // namespace qz
