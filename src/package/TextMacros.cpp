#include "package/TextMacros.h"

#include <cctype>

#include "app/ControlIds.h"
#include "package/IniFile.h"
#include "package/PathText.h"
#include "package/SetupConfig.h"

namespace qz {

namespace {

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = Upper(c);
  return result;
}

std::string StripOneTrailingBackslash(std::string value) {
  if (!value.empty() && value.back() == '\\') value.pop_back();
  return value;
}

[[noreturn]] void InvalidFormat(std::string_view text) {
  throw EFormatError("Format '" + std::string(text) + "' invalid or incompatible with argument");
}

constexpr const char* kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

}  // namespace

std::string ReplaceAllNoCase(std::string_view text, std::string_view what, std::string_view with) {
  if (what.empty()) return std::string(text);
  const std::string upperText = UpperCase(text), upperWhat = UpperCase(what);
  std::string result;
  std::size_t from = 0;
  for (std::size_t at; (at = upperText.find(upperWhat, from)) != std::string::npos; from = at + what.size()) {
    result.append(text.substr(from, at - from));
    result.append(with);
  }
  result.append(text.substr(from));
  return result;
}

std::string FormatMessage(std::string_view text, std::string_view argument) {
  std::string result;
  bool argumentUsed = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      result += text[i];
      continue;
    }
    if (++i >= text.size()) InvalidFormat(text);
    if (text[i] == '%') {
      result += '%';
      continue;
    }
    // %[index:][-][width][.precision]s, with the one argument at index 0
    const std::size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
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
    std::size_t width = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) width = width * 10 + (text[i++] - '0');
    std::size_t precision = std::string_view::npos;
    if (i < text.size() && text[i] == '.') {
      precision = 0;
      ++i;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        precision = precision * 10 + (text[i++] - '0');
    }
    if (i >= text.size() || Upper(text[i]) != 'S' || (argumentUsed && !indexed)) InvalidFormat(text);
    argumentUsed = true;
    std::string value(argument.substr(0, precision));
    if (value.size() < width) value.insert(leftAlign ? value.size() : 0, width - value.size(), ' ');
    result += value;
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
  const std::string v = UpperCase(variable);
  auto is = [&](const char* token) { return v == UpperCase(token); };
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

std::string TextMacros::Expand(std::string_view text) {
  std::string result(text);
  for (const std::string& entry : state_.UserVariables()) {
    const std::size_t at = entry.find('?');
    if (at == std::string::npos || at == 0) continue;
    result = ReplaceAllNoCase(result, std::string_view(entry).substr(0, at), std::string_view(entry).substr(at + 1));
  }
  for (std::string_view token : Tokens()) {
    if (UpperCase(result).find(UpperCase(token)) == std::string::npos) continue;
    try {
      result = ReplaceAllNoCase(result, token, Resolve(token));
    } catch (const std::exception&) {
      // The token stays; the expansion goes on with the next one.
    }
  }
  return ReplaceAllNoCase(result, "<#>", "\r\n");
}

}  // namespace qz
