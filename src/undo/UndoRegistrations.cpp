// Undoing what the installation registered with the system: COM servers,
// type libraries, fonts, the screen saver and the wallpaper.
#include "platform/Registration.h"
#include "undo/Undo.h"

namespace qz {

namespace {

constexpr const char* kFontsKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr const char* kDesktopKey = "Control Panel\\Desktop";
constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;

// The entries of a section whose paths are plain full paths; the others
// are passed over as refused.
std::vector<std::string> PlainPaths(const UndoContext& undo, RecordList list) {
  std::vector<std::string> paths;
  for (const std::string& path : undo.NewestFirst(list)) {
    if (IsPlainFullPath(path))
      paths.push_back(path);
    else
      undo.PassOver(path + " (refused)");
  }
  return paths;
}

// Whether a setting names the file: compared in the long form, upper-cased
// (the Display control panel may store the short form).
bool NamesFile(const UndoContext& undo, const std::optional<std::string>& setting, const std::string& path) {
  const UndoServices& s = undo.services;
  return setting && !setting->empty() && CanonicalPath(s.files, s.system, *setting) == CanonicalPath(s.files, s.system, path);
}

// The values of the registered fonts that name the file.
void DeleteFontValues(const UndoContext& undo, const std::string& path) {
  IRegistry& registry = undo.services.registry;
  const RegistryRoot machine = RegistryRoot::LocalMachine;
  for (const std::string& name : registry.ValueNames(machine, kFontsKey).value_or(std::vector<std::string>{})) {
    if (!NamesFile(undo, registry.ReadString(machine, kFontsKey, name), path)) continue;
    const std::string shown = "HKEY_LOCAL_MACHINE\\" + std::string(kFontsKey) + "\\" + name;
    if (registry.DeleteValue(machine, kFontsKey, name))
      undo.Done("Deleted registry value", shown);
    else
      undo.PassOver(shown);
  }
}

}  // namespace

void UndoServers(const UndoContext& undo) {
  IRegistration& registration = undo.services.registration;
  IFileSystem& files = undo.services.files;
  for (const std::string& path : PlainPaths(undo, RecordList::ActiveX)) {
    const ServerCall call = registration.UnregisterServer(path);
    if (call == ServerCall::Succeeded) undo.Done("Unregistered library", path);
    if (call == ServerCall::Succeeded || (call == ServerCall::NotLoaded && !files.FileExists(path))) continue;
    undo.PassOver(path);
  }
  for (const std::string& path : PlainPaths(undo, RecordList::TypeLibrary)) {
    const TypeLibraryRemoval removal = registration.UnregisterTypeLibrary(path);
    if (removal == TypeLibraryRemoval::Removed) undo.Done("Unregistered type library", path);
    if (removal == TypeLibraryRemoval::Removed || (removal == TypeLibraryRemoval::NotLoaded && !files.FileExists(path)))
      continue;
    undo.PassOver(path);
  }
}

void UndoFonts(const UndoContext& undo) {
  IRegistration& registration = undo.services.registration;
  bool removed = false;
  for (const std::string& path : PlainPaths(undo, RecordList::Fonts)) {
    // A font added by an earlier session is no longer in the table.
    if (registration.RemoveFont(path)) {
      undo.Done("Removed font", path);
      removed = true;
    }
    DeleteFontValues(undo, path);
  }
  if (removed) registration.BroadcastFontChange();
}

void UndoDesktop(const UndoContext& undo) {
  IRegistry& registry = undo.services.registry;
  for (const std::string& path : PlainPaths(undo, RecordList::ScreenSaver)) {
    if (!NamesFile(undo, registry.ReadString(kUser, kDesktopKey, "SCRNSAVE.EXE"), path)) continue;
    if (registry.DeleteValue(kUser, kDesktopKey, "SCRNSAVE.EXE"))
      undo.Done("Removed screen saver", path);
    else
      undo.PassOver(path);
  }
  for (const std::string& path : PlainPaths(undo, RecordList::Wallpaper)) {
    if (!NamesFile(undo, registry.ReadString(kUser, kDesktopKey, "Wallpaper"), path)) continue;
    if (undo.services.registration.SetWallpaper(""))
      undo.Done("Removed wallpaper", path);
    else
      undo.PassOver(path);
  }
}

}  // namespace qz
