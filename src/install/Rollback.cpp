#include "install/Rollback.h"

#include <algorithm>

#include "undo/Undo.h"

namespace qz {

namespace {

// Fresh names tried for a file renamed aside before giving up.
constexpr int kAsideTries = 16;

// A file that must go: read-only or not.
bool DeleteAnyFile(IFileSystem& files, const std::string& path) {
  if (files.DeleteFile(path)) return true;
  const std::uint32_t attributes = files.GetAttributes(path).value_or(0);
  return (attributes & file_attr::kReadOnly) && files.SetAttributes(path, attributes & ~file_attr::kReadOnly) &&
         files.DeleteFile(path);
}

}  // namespace

Rollback::Rollback(Platform& platform) : platform_(platform), random_(platform.process.ClockSeed()) {}

void Rollback::FolderMade(const std::string& folder) { changes_.push_back({Change::Kind::Folder, folder, {}}); }

// The earlier file gets a name that this rename makes: the rename never
// replaces, so a file or link that someone put at a name beforehand is
// never taken for ours, and the next name is tried.
std::string Rollback::RenameAside(const std::string& path) {
  IFileSystem& files = platform_.files;
  for (int attempt = 0; attempt < kAsideTries; ++attempt) {
    random_ = random_ * 1664525u + 1013904223u;
    std::string aside = path + ".~qz";
    for (int digit = 0; digit < 6; ++digit) aside += "0123456789abcdef"[(random_ >> (8 + 4 * digit)) & 15];
    if (files.RenameFile(path, aside)) return aside;
    if (files.LastError() != file_error::kAlreadyExists) break;
  }
  return {};
}

bool Rollback::Prepare(const std::string& path) {
  pendingAside_.clear();
  if (!platform_.files.FileExists(path)) return true;
  // A read-only file is not written over, as a write to it fails.
  if (platform_.files.GetAttributes(path).value_or(0) & file_attr::kReadOnly) return false;
  pendingAside_ = RenameAside(path);
  return !pendingAside_.empty();
}

void Rollback::Written(const std::string& path) {
  changes_.push_back({pendingAside_.empty() ? Change::Kind::File : Change::Kind::Replaced, path, pendingAside_});
  pendingAside_.clear();
}

void Rollback::Failed(const std::string& path) {
  IFileSystem& files = platform_.files;
  files.DeleteFile(path);  // what the attempt left, if anything
  if (!pendingAside_.empty() && !files.RenameFile(pendingAside_, path))
    platform_.log.Write({"The earlier file ", path, " could not be put back; it is kept as ", pendingAside_});
  pendingAside_.clear();
}

void Rollback::Commit() {
  IFileSystem& files = platform_.files;
  for (const Change& change : changes_) {
    if (change.kind != Change::Kind::Replaced || DeleteAnyFile(files, change.aside)) continue;
    // Still in use (a program of the earlier version that runs).
    files.DeleteAtRestart(change.aside);
    platform_.log.Write({"Earlier file removed at the next start of Windows: ", change.aside});
  }
  changes_.clear();
}

bool Rollback::PutBack(const Change& change) {
  IFileSystem& files = platform_.files;
  if (files.FileExists(change.path) && !DeleteAnyFile(files, change.path)) return false;
  if (!files.RenameFile(change.aside, change.path)) return false;
  platform_.log.Write({"Put back the earlier file ", change.path});
  return true;
}

std::vector<std::string> Rollback::Undo(const std::string& recordPath, const std::string& installedRecord,
                                        const std::array<std::size_t, kRecordListCount>& earlier) {
  Platform& p = platform_;
  p.log.Write({"Rolling back what this installation changed"});
  std::vector<std::string> failed;

  // The paths of the file phase, sorted, to find them among the record's.
  std::vector<std::string> made;
  made.reserve(changes_.size());
  for (const Change& change : changes_) made.push_back(change.path);
  std::sort(made.begin(), made.end());
  const auto isMade = [&](const std::string& path) { return std::binary_search(made.begin(), made.end(), path); };

  // The entries this run added: those past the earlier record's. Its own
  // files and folders are undone from the journal below, and the record in
  // the installation folder is the earlier installation's.
  InstallationRecord record = ReadInstallationRecord(p.files, p.profile, recordPath);
  record.path = installedRecord;
  for (std::size_t i = 0; i < kRecordListCount; ++i) {
    std::vector<std::string>& list = record.lists[i];
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(earlier[i], list.size())));
  }
  std::vector<std::string>& files = record.lists[static_cast<std::size_t>(RecordList::Files)];
  files.erase(std::remove_if(files.begin(), files.end(),
                             [&](const std::string& path) { return path == installedRecord || isMade(path); }),
              files.end());
  std::vector<std::string>& folders = record.lists[static_cast<std::size_t>(RecordList::Folders)];
  folders.erase(std::remove_if(folders.begin(), folders.end(), isMade), folders.end());

  const ProtectedFolders protectedFolders(p.files, p.system, p.registry);
  FileRemoval removal(p.files, p.system, p.log, std::string());
  const RecordTrust trust{true, {}};
  const UndoContext undo{UndoServicesOf(p), record, protectedFolders, removal, failed, trust};
  RunRecordedCommands(undo, RecordList::ExecBeforeUninstall);
  // The settings first: a library is unregistered while it is this run's.
  UndoSettings(undo);
  UndoFiles(undo);
  UndoFolders(undo);

  // The newest first, so that a file written twice comes back as it was
  // before the first write.
  for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
    std::string left;
    switch (change->kind) {
      case Change::Kind::Replaced:
        if (!PutBack(*change)) left = change->path + " (the earlier file is kept as " + change->aside + ")";
        break;
      case Change::Kind::File:
        switch (removal.RemoveFile(change->path)) {
          case FileRemoval::Outcome::Failed: left = change->path; break;
          case FileRemoval::Outcome::AtRestart: left = change->path + " (removed at the next start of Windows)"; break;
          default: break;
        }
        break;
      case Change::Kind::Folder:
        switch (removal.RemoveFolder(change->path)) {
          case FileRemoval::Outcome::Failed:
          case FileRemoval::Outcome::Kept: left = change->path; break;
          default: break;
        }
        break;
    }
    if (!left.empty()) undo.PassOver(std::move(left));
  }
  RunRecordedCommands(undo, RecordList::ExecAfterUninstall);
  changes_.clear();
  p.log.Write({failed.empty() ? "Rolled back: the machine is as it was before this installation"
                              : "Rolled back, but for what could not be restored (listed above)"});
  return failed;
}

}  // namespace qz
