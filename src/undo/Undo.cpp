/*
 * Undoes what an installation record lists and runs its recorded commands. RecordFields splits
 * each entry into fields, Shown turns an entry into the text the log and the user see, and
 * UndoContext logs each change and collects each entry that failed or was refused.
 * UndoInstallation runs the settings sections only for a sealed record and otherwise passes each
 * of them over as untrusted. In either case it then removes files, with UninstallForce what was
 * added later, and finally folders, so folders are reached after their contents are gone.
 */
#include "undo/Undo.h"

#include "run/ActionFields.h"
#include "run/Launch.h"
#include "package/FieldList.h"

namespace qz {

namespace {

// The attribute bit that InsideInstallation tests to find a link or junction on the way.
constexpr std::uint32_t kReparsePoint = 0x400;  // FILE_ATTRIBUTE_REPARSE_POINT

// An entry as the log and the user read it: its fields joined by `between`.
std::string Joined(std::string_view entry, std::string_view between) {
  std::string shown;
  for (const std::string& field : RecordFields(entry)) {
    // The separator goes only before a non-empty field that follows text, so an empty field adds
    // nothing: "HKLM", "Software", "" joined by "\\" give "HKLM\\Software".
    if (!shown.empty() && !field.empty()) shown += between;
    shown += field;
  }
  return shown;
}

std::string Shown(RecordList list, const std::string& entry) {
  switch (list) {
    case RecordList::ExecBeforeUninstall:
    case RecordList::ExecAfterUninstall: {
      const std::vector<std::string> f = RecordFields(entry);
      // A command shows as its program and parameters; the window state and wait fields are left
      // out.
      return f.size() > 1 && !f[1].empty() ? f[0] + " " + f[1] : f[0];
    }
    case RecordList::RegistryKeys:
    case RecordList::RegistryValues:
      return Joined(entry, "\\");
    case RecordList::Environment: {
      // The first character of an environment entry is its kind; the fields follow it, so
      // "UPath*?C:\\X" shows as "Path (U C:\\X)".
      if (entry.empty()) return entry;
      const std::vector<std::string> f = RecordFields(std::string_view(entry).substr(1));
      return f[0] + " (" + entry[0] + (f.size() > 1 ? " " + f[1] : std::string()) + ")";
    }
    case RecordList::INIValues: {
      const std::vector<std::string> f = RecordFields(entry);
      // An INI entry shows as "file [section] key" only with exactly three fields; otherwise it
      // shows as recorded.
      return f.size() == 3 ? f[0] + " [" + f[1] + "] " + f[2] : entry;
    }
    default:
      return Joined(entry, " ");
  }
}

}  // namespace

// Always yields at least one field: an empty entry gives one empty field, and "a*?b*?" gives "a",
// "b" and "".
std::vector<std::string> RecordFields(std::string_view entry) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t separator = entry.find(kActionFieldSeparator);
    fields.emplace_back(entry.substr(0, separator));
    if (separator == std::string_view::npos) return fields;
    entry.remove_prefix(separator + kActionFieldSeparator.size());
  }
}

// Logged first, then kept for the list the user is shown.
void UndoContext::PassOver(std::string entry) const {
  services.log.Write({"Passed over: ", entry});
  passedOver.push_back(std::move(entry));
}

void UndoContext::PassOverUntrusted(std::string_view kind, const std::string& entry) const {
  std::string shown = std::string(kind) + " " + entry;
  services.log.Write({"Passed over (untrusted record): ", shown});
  passedOver.push_back(std::move(shown));
}

void UndoContext::Done(std::string_view what, std::string_view entry) const { services.log.Write({what, " ", entry}); }

bool UndoContext::InsideInstallation(const std::string& path) const {
  // No installation folder, or a path that is not a plain full path, is never inside.
  if (trust.folder.empty() || !IsPlainFullPath(path)) return false;
  const std::string canonical = CanonicalPath(services.files, services.system, path);
  if (!IsSameOrBelow(canonical, trust.folder)) return false;
  // A folder on the way that is a link or a junction leads elsewhere.
  for (std::size_t end = trust.folder.size(); end < canonical.size(); end = canonical.find('\\', end + 1)) {
    const std::optional<std::uint32_t> attributes = services.files.GetAttributes(canonical.substr(0, end));
    if (attributes && (*attributes & kReparsePoint)) return false;
  }
  return true;
}

void UndoContext::PassOverSection(RecordList list, std::string_view kind) const {
  // Each entry is shown as Shown formats it for its section.
  for (const std::string& entry : record.List(list)) PassOverUntrusted(kind, Shown(list, entry));
}

void UndoSettings(const UndoContext& undo) {
  UndoServers(undo);
  UndoFonts(undo);
  UndoDesktop(undo);
  UndoEnvironment(undo);
  UndoIniValues(undo);
  UndoRegistryValues(undo);
  UndoRegistryKeys(undo);
}

void UndoInstallation(const UndoContext& undo) {
  // Only a sealed record changes settings, libraries or the registry.
  if (undo.trust.sealed) {
    UndoSettings(undo);
  } else {
    // An unsealed record changes nothing of the system: none of its
    // libraries is loaded, none of its settings or registry entries touched.
    constexpr struct {
      RecordList list;
      const char* kind;
    } kSystemSections[] = {
        {RecordList::ActiveX, "library"},         {RecordList::TypeLibrary, "type library"},
        {RecordList::Fonts, "font"},              {RecordList::ScreenSaver, "screen saver"},
        {RecordList::Wallpaper, "wallpaper"},     {RecordList::Environment, "environment variable"},
        {RecordList::INIValues, "INI value"},     {RecordList::RegistryValues, "registry value"},
        {RecordList::RegistryKeys, "registry key"},
    };
    for (const auto& section : kSystemSections) undo.PassOverSection(section.list, section.kind);
  }
  // Files go before folders so that UndoFolders finds them empty; RemoveAddedLater sits between
  // them for the same reason.
  UndoFiles(undo);
  if (undo.record.force) RemoveAddedLater(undo);
  UndoFolders(undo);
}

void RunRecordedCommands(const UndoContext& undo, RecordList list) {
  // For an unsealed record, every command of the list is reported as passed over and none is run.
  if (!undo.trust.sealed) {
    undo.PassOverSection(list, "command");
    return;
  }
  const UndoServices& s = undo.services;
  for (const std::string& entry : undo.record.List(list)) {
    const std::vector<std::string> f = RecordFields(entry);
    // An entry with fewer than four fields or no program is skipped without being reported.
    if (f.size() < 4 || f[0].empty()) continue;
    const bool started = RunCommand(s.process, s.files, s.shell, f[0], f[1], WindowStateOf(f[2]), IsYes(f[3]));
    undo.Done(started ? "Ran command" : "Could not start command", Shown(list, entry));
    // Messages are processed after each command, whether or not it started.
    s.pump.ProcessMessages();
  }
}

}  // namespace qz
