/*
 * Reads the uninstall record's ini file into an `InstallationRecord` through `IniFile`, turning
 * "%n" into line breaks. It also supplies the uninstaller's own texts for messages the record
 * lacks. `kListNames` is indexed by `RecordList`, so its order must match that enum and
 * `kRecordListCount`.
 */
#include "undo/Record.h"

#include "package/IniFile.h"
#include "platform/FileSystem.h"

namespace qz {

namespace {

// Same order as `RecordList`; `RecordListName` and the reading loop index this array by that enum.
constexpr const char* kListNames[kRecordListCount] = {
    "ExecBeforeUninstall", "ActiveX",        "TypeLibrary",  "Fonts", "ScreenSaver",
    "Wallpaper",           "Environment",    "INIValues",    "RegistryValues",
    "RegistryKeys",        "Files",          "Folders",      "ExecAfterUninstall",
};

// The texts the uninstaller shows when the record lacks its own; "*"
// stands for the application's name.
constexpr const char* kOwnMessages[7] = {
    "* Uninstall",
    "Are you sure you want to completely remove * and all of its components?",
    "* was successfully removed from your computer.",
    "Would you like to visit the * web page now?",
    "* is running.\r\nPlease close it, then click OK to continue.",
    "To complete the removal of *, your computer must be restarted.\r\nWould you like to restart now?",
    "You need administrator rights to remove *.\r\nPlease log on as an administrator and try again.",
};

// "%n" in a text of the record is a line break.
std::string WithLineBreaks(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "a%nb" becomes "a\r\nb"; a lone '%' at the end, or one before any other character, is kept
    // as it is.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'n') {
      shown += "\r\n";
      ++i;
    } else {
      shown += text[i];
    }
  }
  return shown;
}

}  // namespace

const char* RecordListName(RecordList list) { return kListNames[static_cast<std::size_t>(list)]; }

std::string InstallationRecord::Message(int key) const {
  // `key` is not range-checked; only 0 to 6 (the `record_message` keys) are valid.
  const std::string& own = messages[static_cast<std::size_t>(key)];
  if (!own.empty()) return own;
  const std::string name = appName.empty() ? std::string("the application") : appName;
  std::string text;
  // Each '*' becomes the name: with appName "Foo", key 0 gives "Foo Uninstall".
  for (const char* c = kOwnMessages[key]; *c; ++c) text += *c == '*' ? name : std::string(1, *c);
  // Without a name the title is plain "Uninstall" rather than "the application Uninstall".
  if (key == record_message::kTitle && appName.empty()) text = "Uninstall";
  return text;
}

InstallationRecord ReadInstallationRecord(IFileSystem& files, IProfile& profile, const std::string& path) {
  InstallationRecord record;
  record.path = path;
  // A missing file returns with `state` still `Missing` and only `path` filled in.
  if (!files.FileExists(path)) return record;
  const IniFile ini(profile, path);
  for (int key = 0; key < 7; ++key)
    record.messages[static_cast<std::size_t>(key)] = WithLineBreaks(ini.ReadString("Messages", key));
  record.appName = ini.ReadString("General", "AppName", "");
  record.installDir = ini.ReadString("General", "InstallDir", "");
  record.mainExecutable = ini.ReadString("General", "MainExecutable", "");
  record.uninstallUrl = ini.ReadString("General", "UninstallURL", "");
  record.admin = ini.ReadBool("General", "Admin", false);
  record.force = ini.ReadBool("General", "UninstallForce", false);
  record.restart = ini.ReadBool("General", "UninstallRestart", false);
  for (std::size_t i = 0; i < kRecordListCount; ++i) {
    // Entries with empty values are dropped; the rest keep the file's order.
    for (ProfileEntry& entry : ini.ReadSectionEntries(kListNames[i]))
      if (!entry.value.empty()) record.lists[i].push_back(std::move(entry.value));
  }
  // All of it is read: what the profile service keeps of the file would
  // only take room from the removal.
  profile.Release(path);
  // Whatever else was read, a record without `InstallDir` counts as `Damaged`.
  record.state = record.installDir.empty() ? InstallationRecord::State::Damaged : InstallationRecord::State::Read;
  return record;
}

}  // namespace qz
