#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "undo/FileRemoval.h"
#include "undo/PathSafety.h"
#include "undo/Record.h"
#include "undo/UndoServices.h"

namespace qz {

// How far the record is trusted.
struct RecordTrust {
  // The seal matched: the record is carried out as it stands.
  bool sealed = false;
  // Without the seal: the installation folder (canonical) whose files and
  // folders are still removed; empty when there is none that may be.
  std::string folder;
};

// What undoing the sections of a record shares.
struct UndoContext {
  UndoServices services;
  const InstallationRecord& record;
  const ProtectedFolders& folders;
  FileRemoval& removal;
  // The entries that failed or were refused, each as the user is told of it.
  std::vector<std::string>& passedOver;
  const RecordTrust& trust;

  // An entry that failed or was refused: told to the user, and logged.
  void PassOver(std::string entry) const;
  // An entry of an unsealed record that is not carried out.
  void PassOverUntrusted(std::string_view kind, const std::string& entry) const;
  // A change made, for the log.
  void Done(std::string_view what, std::string_view entry) const;
  // Whether a file or folder entry of an unsealed record lies inside the
  // installation folder (or is it), reached through no link or junction.
  bool InsideInstallation(const std::string& path) const;
  // Each entry of a section that an unsealed record does not carry out.
  void PassOverSection(RecordList list, std::string_view kind) const;
  // The entries of a list section, the newest first: read where the record
  // holds them, not copied (a record may list many thousand files).
  struct NewestFirstEntries {
    const std::vector<std::string>& entries;
    std::vector<std::string>::const_reverse_iterator begin() const { return entries.rbegin(); }
    std::vector<std::string>::const_reverse_iterator end() const { return entries.rend(); }
    bool empty() const { return entries.empty(); }
  };
  NewestFirstEntries NewestFirst(RecordList list) const { return {record.List(list)}; }
};

// The fields of a record entry: the texts between the "*?" separators, an
// empty last one included (a registry value's default name is empty).
std::vector<std::string> RecordFields(std::string_view entry);

// Each section of the record, newest entries first; the functions are
// called in this order by UndoInstallation.
void UndoServers(const UndoContext& undo);       // ActiveX, then TypeLibrary, while their files exist
void UndoFonts(const UndoContext& undo);         // the font resources and their registry values
void UndoDesktop(const UndoContext& undo);       // ScreenSaver and Wallpaper, where still ours
void UndoEnvironment(const UndoContext& undo);   // U, W, E and D entries, then one broadcast
void UndoIniValues(const UndoContext& undo);
void UndoRegistryValues(const UndoContext& undo);
void UndoRegistryKeys(const UndoContext& undo);  // deepest first, each with its sub-keys
void UndoFiles(const UndoContext& undo);         // the record itself last
// UninstallForce: what was added to the installation folder since, before
// the folders, so that the folders around it can go.
void RemoveAddedLater(const UndoContext& undo);
void UndoFolders(const UndoContext& undo);       // innermost first, each only when empty

// The sections from UndoServers to UndoRegistryKeys: what the installation
// changed of the system but its files and folders.
void UndoSettings(const UndoContext& undo);
// Every section in the order above (RemoveAddedLater with UninstallForce).
void UndoInstallation(const UndoContext& undo);

// The commands of ExecBeforeUninstall or ExecAfterUninstall, in the order
// they were recorded.
void RunRecordedCommands(const UndoContext& undo, RecordList list);

}  // namespace qz
