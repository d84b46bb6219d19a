/*
 * Splits record entries into fields and drives the undo. UndoInstallation calls each undo step in
 * a fixed order, and RunRecordedCommands runs the commands recorded for before or after it.
 */
#include "uninstall/Undo.h"

#include "actions/ActionFields.h"
#include "actions/Launch.h"
#include "package/FieldList.h"

namespace qz {

// Empty fields are kept, so an entry with no separator yields one field, and a, separator,
// separator, b yields a, an empty field, and b.
std::vector<std::string> RecordFields(std::string_view entry) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t separator = entry.find(kActionFieldSeparator);
    fields.emplace_back(entry.substr(0, separator));
    if (separator == std::string_view::npos) return fields;
    entry.remove_prefix(separator + kActionFieldSeparator.size());
  }
}

void UndoInstallation(const UndoContext& undo) {
  UndoServers(undo);
  UndoFonts(undo);
  UndoDesktop(undo);
  UndoEnvironment(undo);
  UndoIniValues(undo);
  UndoRegistryValues(undo);
  UndoRegistryKeys(undo);
  UndoFiles(undo);
  // This runs only when the record forces it, placed after UndoFiles and before UndoFolders.
  if (undo.record.force) RemoveAddedLater(undo);
  UndoFolders(undo);
}

void RunRecordedCommands(const UndoContext& undo, RecordList list) {
  UninstallServices& s = undo.services;
  for (const std::string& entry : undo.record.List(list)) {
    const std::vector<std::string> f = RecordFields(entry);
    // Entries with fewer than four fields or with no program are skipped without note.
    if (f.size() < 4 || f[0].empty()) continue;
    RunCommand(s.process, s.files, s.shell, f[0], f[1], WindowStateOf(f[2]), IsYes(f[3]));
    s.pump.ProcessMessages();
  }
}

}  // namespace qz
