#include "undo/RegistrySafety.h"

#include <iterator>
#include <string>
#include <vector>

#include "platform/System.h"

namespace qz {

namespace {

// Keys of HKEY_LOCAL_MACHINE and of a user's hive that Windows keeps for
// itself (upper case, below the root; the keys directly under a root are
// refused anyway). The 32-bit view's copies under Software\Wow6432Node are
// read as these.
constexpr const char* kWindowsKeys[] = {
    "SOFTWARE\\MICROSOFT",
    "SOFTWARE\\MICROSOFT\\WINDOWS",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUNONCE",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\APP PATHS",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\POLICIES",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\SHELL EXTENSIONS",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\SHELL EXTENSIONS\\APPROVED",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\FONTS",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\WINLOGON",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\WINDOWS",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\IMAGE FILE EXECUTION OPTIONS",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\PROFILELIST",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\SHELL FOLDERS",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\USER SHELL FOLDERS",
    "SOFTWARE\\MICROSOFT\\WINDOWS DEFENDER",
    "SOFTWARE\\POLICIES\\MICROSOFT\\WINDOWS DEFENDER",
    "SOFTWARE\\QZSETUP",
    "SOFTWARE\\QZSETUP\\RECORDS",
    "SOFTWARE\\POLICIES",
    "SOFTWARE\\POLICIES\\MICROSOFT",
    "SOFTWARE\\CLIENTS",
    "SOFTWARE\\REGISTEREDAPPLICATIONS",
    "CONTROL PANEL\\DESKTOP",
    "CONTROL PANEL\\INTERNATIONAL",
    "SYSTEM\\CURRENTCONTROLSET\\CONTROL\\SESSION MANAGER\\ENVIRONMENT",
    "SYSTEM\\CURRENTCONTROLSET\\SERVICES\\EVENTLOG",
    "SYSTEM\\CURRENTCONTROLSET\\SERVICES\\EVENTLOG\\APPLICATION",
    "SYSTEM\\CURRENTCONTROLSET\\SERVICES\\EVENTLOG\\SYSTEM",
    "SYSTEM\\CURRENTCONTROLSET\\CONTROL\\SESSION MANAGER\\KNOWNDLLS",
    "SYSTEM\\CURRENTCONTROLSET\\CONTROL\\SAFEBOOT\\MINIMAL",
    "SYSTEM\\CURRENTCONTROLSET\\CONTROL\\SAFEBOOT\\NETWORK",
};
// Keys whose values are all Windows' own (an installation adds keys below
// them, not values to them).
constexpr const char* kWindowsValueKeys[] = {
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\WINDOWS",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\SHELL FOLDERS",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\USER SHELL FOLDERS",
    "SYSTEM\\CURRENTCONTROLSET\\CONTROL\\SESSION MANAGER",
    "SYSTEM\\CURRENTCONTROLSET\\CONTROL\\SESSION MANAGER\\KNOWNDLLS",
    "CONTROL PANEL\\INTERNATIONAL",
};
// Single values that Windows keeps among an installation's: the key, then
// the value (upper case). The system's environment holds more: its own
// variables, read from the one list the environment's undo also keeps.
constexpr const char* kWindowsValues[][2] = {
    {"SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\WINLOGON", "SHELL"},
    {"SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\WINLOGON", "USERINIT"},
    {"ENVIRONMENT", "TEMP"},
    {"ENVIRONMENT", "TMP"},
};
// Variables that Windows defines itself.
constexpr const char* kWindowsVariables[] = {
    "COMSPEC", "DRIVERDATA", "NUMBER_OF_PROCESSORS", "OS", "PATH", "PATHEXT", "PROCESSOR_ARCHITECTURE",
    "PROCESSOR_IDENTIFIER", "PROCESSOR_LEVEL", "PROCESSOR_REVISION", "PSMODULEPATH", "SYSTEMROOT", "TEMP", "TMP",
    "USERNAME", "WINDIR",
};
constexpr const char* kEnvironmentKeyUpper = "SYSTEM\\CURRENTCONTROLSET\\CONTROL\\SESSION MANAGER\\ENVIRONMENT";
// Every key of the system's configuration down to this depth is Windows'
// own (services and their event sources lie deeper), and so is every key
// of its control set's Control key down to one level more.
constexpr std::size_t kSystemDepth = 3;

// Classes (below HKEY_CLASSES_ROOT or Software\Classes) that are Windows'
// own: refused themselves; what lies below them (a server's CLSID, say) is
// an installation's.
constexpr const char* kWindowsClasses[] = {
    "CLSID", "INTERFACE", "TYPELIB", "APPID", "RECORD", "MIME", "MIME\\DATABASE", "MIME\\DATABASE\\CONTENT TYPE",
    "INSTALLER", "PROTOCOLS", "PROTOCOLS\\HANDLER", "PROTOCOLS\\FILTER", "WOW6432NODE", "APPLICATIONS",
    "SYSTEMFILEASSOCIATIONS", "COMPONENT CATEGORIES", "*\\SHELLEX", "*\\SHELLEX\\CONTEXTMENUHANDLERS",
    "DIRECTORY\\SHELLEX", "DIRECTORY\\SHELLEX\\CONTEXTMENUHANDLERS", "FOLDER\\SHELLEX",
    "FOLDER\\SHELLEX\\CONTEXTMENUHANDLERS",
};
// The system's own file types and objects: refused with everything below.
constexpr const char* kWindowsTypes[] = {
    "*", "ALLFILESYSTEMOBJECTS", "DIRECTORY", "DRIVE", "FOLDER", "FILE", "HTTP", "HTTPS", "INTERNETSHORTCUT",
    ".EXE", "EXEFILE", ".COM", "COMFILE", ".BAT", "BATFILE", ".CMD", "CMDFILE", ".LNK", "LNKFILE", ".DLL", "DLLFILE",
    ".SYS", "SYSFILE", ".MSI", "MSI.PACKAGE", ".REG", "REGFILE", ".SCR", "SCRFILE", ".CPL", "CPLFILE", ".INF",
    "INFFILE", ".INI", "INIFILE", ".TXT", "TXTFILE", ".VBS", "VBSFILE", ".JS", "JSFILE", ".HTA", "HTAFILE", ".PIF",
    "PIFFILE", ".URL", ".OCX", "OCXFILE",
};

// The key's levels, upper-cased as the system does; doubled and trailing
// separators name no level.
std::vector<std::string> Levels(ISystem& system, std::string_view key) {
  std::vector<std::string> levels;
  const std::string upper = system.UpperCase(key);
  std::size_t start = 0;
  while (start <= upper.size()) {
    std::size_t end = upper.find('\\', start);
    if (end == std::string::npos) end = upper.size();
    if (end > start) levels.push_back(upper.substr(start, end - start));
    start = end + 1;
  }
  return levels;
}

std::string Joined(const std::vector<std::string>& levels, std::size_t from) {
  std::string path;
  for (std::size_t i = from; i < levels.size(); ++i) path += (i > from ? "\\" : "") + levels[i];
  return path;
}

bool Listed(const std::string& path, const char* const* begin, const char* const* end) {
  for (const char* const* entry = begin; entry != end; ++entry)
    if (path == *entry) return true;
  return false;
}

bool RefusesClass(const std::vector<std::string>& levels, std::size_t from) {
  if (levels.size() <= from) return true;  // the classes' key itself
  if (Listed(Joined(levels, from), std::begin(kWindowsClasses), std::end(kWindowsClasses))) return true;
  return Listed(levels[from], std::begin(kWindowsTypes), std::end(kWindowsTypes));
}

// The key's levels as Windows' own keys are listed: a user's hive read as
// the current user's, the 32-bit view's copy as the key itself, each
// numbered control set as the current one. Empty for a root itself.
std::vector<std::string> ListedLevels(ISystem& system, RegistryRoot root, std::string_view key) {
  std::vector<std::string> levels = Levels(system, key);
  if (root == RegistryRoot::Users && !levels.empty()) levels.erase(levels.begin());
  if (levels.size() >= 2 && levels[0] == "SOFTWARE" && levels[1] == "WOW6432NODE") levels.erase(levels.begin() + 1);
  if (levels.size() >= 2 && levels[0] == "SYSTEM" && levels[1].rfind("CONTROLSET", 0) == 0)
    levels[1] = "CURRENTCONTROLSET";
  return levels;
}

}  // namespace

bool RefusesRegistryKey(ISystem& system, RegistryRoot root, std::string_view key) {
  std::vector<std::string> levels = Levels(system, key);
  if (root == RegistryRoot::ClassesRoot) return RefusesClass(levels, 0);
  // Below HKEY_USERS the first level is a user's hive, read as the
  // current user's.
  if (root == RegistryRoot::Users) {
    if (levels.empty()) return true;
    levels.erase(levels.begin());
  }
  if (levels.size() <= 1) return true;  // a root, or a key directly under it
  if (levels[0] == "SOFTWARE" && levels[1] == "WOW6432NODE") {
    if (levels.size() == 2) return true;
    levels.erase(levels.begin() + 1);
  }
  if (levels[0] == "SOFTWARE" && levels[1] == "CLASSES") return RefusesClass(levels, 2);
  if (levels[0] == "SYSTEM") {
    if (levels.size() <= kSystemDepth) return true;
    // Each numbered control set is read as the current one.
    if (levels[1].rfind("CONTROLSET", 0) == 0) levels[1] = "CURRENTCONTROLSET";
    if (levels[1] == "CURRENTCONTROLSET" && levels[2] == "CONTROL" && levels.size() <= kSystemDepth + 1) return true;
  }
  return Listed(Joined(levels, 0), std::begin(kWindowsKeys), std::end(kWindowsKeys));
}

bool RefusesRegistryValue(ISystem& system, RegistryRoot root, std::string_view key, std::string_view value) {
  // The default value of one of Windows' own keys (a file type's class,
  // say) is Windows' own.
  if (value.empty()) return RefusesRegistryKey(system, root, key);
  if (root == RegistryRoot::ClassesRoot) return false;
  const std::string path = Joined(ListedLevels(system, root, key), 0);
  if (Listed(path, std::begin(kWindowsValueKeys), std::end(kWindowsValueKeys))) return true;
  const std::string name = system.UpperCase(value);
  if (root != RegistryRoot::CurrentUser && root != RegistryRoot::Users && path == kEnvironmentKeyUpper)
    return IsWindowsVariable(system, name);
  for (const auto& [listedKey, listedValue] : kWindowsValues)
    if (path == listedKey && name == listedValue) return true;
  return false;
}

bool IsWindowsVariable(ISystem& system, std::string_view name) {
  const std::string upper = system.UpperCase(name);
  for (const char* variable : kWindowsVariables)
    if (upper == variable) return true;
  return false;
}

}  // namespace qz
