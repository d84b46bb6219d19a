// Undoing the files and folders of the installation.
#include <algorithm>

#include "package/PathText.h"
#include "undo/Undo.h"

namespace qz {

namespace {

std::size_t Depth(const std::string& path) { return static_cast<std::size_t>(std::count(path.begin(), path.end(), '\\')); }

}  // namespace

void UndoFiles(const UndoContext& undo) {
  const UndoServices& s = undo.services;
  const std::string record = CanonicalPath(s.files, s.system, undo.record.path);
  bool recordListed = false;
  for (const std::string& path : undo.NewestFirst(RecordList::Files)) {
    if (!IsPlainFullPath(path)) {
      undo.PassOver(path + " (refused)");
    } else if (!undo.trust.sealed && !undo.InsideInstallation(path)) {
      undo.PassOverUntrusted("file", path);
    } else if (CanonicalPath(s.files, s.system, path) == record) {
      recordListed = true;  // read by this run: it goes last
    } else if (undo.removal.RemoveFile(path) == FileRemoval::Outcome::Failed) {
      undo.PassOver(path);
    }
  }
  if (recordListed && undo.removal.RemoveFile(undo.record.path) == FileRemoval::Outcome::Failed)
    undo.PassOver(undo.record.path);
}

void UndoFolders(const UndoContext& undo) {
  const UndoContext::NewestFirstEntries folders = undo.NewestFirst(RecordList::Folders);
  // An inner folder goes before the folders around it, whichever was
  // recorded first.
  std::size_t deepest = 0;
  for (const std::string& folder : folders) deepest = std::max(deepest, Depth(folder));
  for (std::size_t depth = deepest + 1; depth-- > 0;) {
    for (const std::string& folder : folders) {
      if (Depth(folder) != depth) continue;
      if (!undo.trust.sealed && !undo.InsideInstallation(folder))
        undo.PassOverUntrusted("folder", folder);
      else if (undo.folders.RefusesFolder(folder))
        undo.PassOver(folder + " (refused)");
      else if (undo.removal.RemoveFolder(folder) == FileRemoval::Outcome::Failed)
        undo.PassOver(folder);
    }
  }
}

void RemoveAddedLater(const UndoContext& undo) {
  const UndoServices& s = undo.services;
  const std::string& folder = undo.record.installDir;
  // Only the folder that holds the record, and never a protected one: a
  // record planted elsewhere cannot point it at another folder.
  if (undo.folders.RefusesFolder(folder) ||
      CanonicalPath(s.files, s.system, folder) != CanonicalPath(s.files, s.system, ExtractFileDir(undo.record.path)) ||
      (!undo.trust.sealed && !undo.InsideInstallation(folder))) {
    undo.PassOver(folder + " (refused)");
    return;
  }
  if (!s.files.DirectoryExists(folder)) return;
  std::vector<std::string> failed;
  undo.removal.RemoveTree(folder, failed);
  for (std::string& path : failed) undo.PassOver(std::move(path));
}

}  // namespace qz
