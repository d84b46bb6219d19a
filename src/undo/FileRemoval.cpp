/*
 * Removes the files and folders of an installation and decides for each path whether it goes now,
 * waits for the helper (`later_`), or is marked for deletion at the next start of Windows.
 * `later_` and `laterCanonical_` grow together, one holding the path as given and the other its
 * canonical form. `atRestartCanonical_` holds the canonical form of each path marked at restart.
 * `RemoveTree` works depth first, so every entry of a folder has its outcome before `RemoveFolder`
 * checks whether all that is left in it is pending. Every outcome passes through `Logged`, and
 * `LaterAtRestart` turns the helper's list into restart marks.
 */
#include "undo/FileRemoval.h"

#include "package/PathText.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "undo/PathSafety.h"

namespace qz {

namespace {

// Checked together with the directory bit, so a linked folder is removed as a link and never
// descended into.
constexpr std::uint32_t kReparsePoint = 0x400;  // FILE_ATTRIBUTE_REPARSE_POINT

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  for (const std::string& entry : list)
    if (entry == item) return true;
  return false;
}

// The entries of a folder but "." and "..".
std::vector<DirEntry> Entries(IFileSystem& files, const std::string& folder) {
  std::vector<DirEntry> entries;
  // Skipping "." and ".." keeps `RemoveTree` from recursing into the folder itself or its parent.
  for (DirEntry& entry : files.List(JoinPath({folder, "*.*"})))
    if (entry.name != "." && entry.name != "..") entries.push_back(std::move(entry));
  return entries;
}

}  // namespace

FileRemoval::FileRemoval(IFileSystem& files, ISystem& system, ILog& log, const std::string& originalProgram)
    : files_(files), system_(system), log_(log), original_(originalProgram.empty() ? std::string() : Canonical(originalProgram)) {}

std::string FileRemoval::Canonical(const std::string& path) const { return CanonicalPath(files_, system_, path); }

// `later` is only ever set to true and never reset, so one flag gathers the answer over every
// entry of a folder.
bool FileRemoval::IsPending(const std::string& canonical, bool& later) const {
  if (Contains(laterCanonical_, canonical)) {
    later = true;
    return true;
  }
  return Contains(atRestartCanonical_, canonical);
}

FileRemoval::Outcome FileRemoval::MarkForRestart(const std::string& path) {
  if (!files_.DeleteAtRestart(path)) return Outcome::Failed;
  // Only a successful mark is recorded, so `RemoveFolder` can treat this path as pending.
  atRestartCanonical_.push_back(Canonical(path));
  restartNeeded_ = true;
  return Outcome::AtRestart;
}

FileRemoval::Outcome FileRemoval::Logged(Outcome outcome, const char* kind, const std::string& path) {
  const char* what = nullptr;
  switch (outcome) {
    case Outcome::Removed: what = "Removed "; break;
    case Outcome::Absent: what = "Not found: "; break;
    case Outcome::Later: what = "Removed when the uninstaller has ended: "; break;
    case Outcome::AtRestart: what = "Removed at the next start of Windows: "; break;
    case Outcome::Kept: what = "Kept (not empty): "; break;
    // Failures are not logged here; the caller reports them.
    case Outcome::Failed: return outcome;
  }
  log_.Write({what, kind, path});
  return outcome;
}

FileRemoval::Outcome FileRemoval::RemoveFile(const std::string& path) {
  constexpr const char* kFile = "file ";
  if (!original_.empty() && Canonical(path) == original_) {
    // The original waits for this process; it cannot go before it ends.
    if (!Contains(laterCanonical_, original_)) {
      later_.push_back(path);
      laterCanonical_.push_back(original_);
    }
    return Logged(Outcome::Later, kFile, path);
  }
  if (!files_.FileExists(path)) return Logged(Outcome::Absent, kFile, path);
  if (files_.DeleteFile(path)) return Logged(Outcome::Removed, kFile, path);
  // If the attributes cannot be read, the read-only bit counts as clear and the path goes straight
  // to a restart mark.
  const std::uint32_t attributes = files_.GetAttributes(path).value_or(0);
  if ((attributes & file_attr::kReadOnly) && files_.SetAttributes(path, attributes & ~file_attr::kReadOnly) &&
      files_.DeleteFile(path))
    return Logged(Outcome::Removed, kFile, path);
  return Logged(MarkForRestart(path), kFile, path);
}

FileRemoval::Outcome FileRemoval::RemoveFolder(const std::string& path) {
  constexpr const char* kFolder = "folder ";
  if (!files_.DirectoryExists(path)) return Logged(Outcome::Absent, kFolder, path);
  // A folder that is already in the helper's list is not added or logged again.
  if (Contains(laterCanonical_, Canonical(path))) return Outcome::Later;
  if (files_.RemoveDirectory(path)) return Logged(Outcome::Removed, kFolder, path);
  // Not empty, or held: it goes later when all that is left in it does.
  bool later = false;
  // For example, a folder that still holds a.exe marked at restart and b.dll left for the helper:
  // both are pending and `later` becomes true, so the folder joins `later_` after its files. Any
  // entry that is not pending keeps the folder.
  for (const DirEntry& entry : Entries(files_, path))
    if (!IsPending(Canonical(JoinPath({path, entry.name})), later)) return Logged(Outcome::Kept, kFolder, path);
  if (!later) return Logged(MarkForRestart(path), kFolder, path);
  later_.push_back(path);
  laterCanonical_.push_back(Canonical(path));
  return Logged(Outcome::Later, kFolder, path);
}

void FileRemoval::RemoveTree(const std::string& folder, std::vector<std::string>& failed) {
  for (const DirEntry& entry : Entries(files_, folder)) {
    const std::string path = JoinPath({folder, entry.name});
    if (!(entry.attributes & file_attr::kDirectory)) {
      // `Failed` arises here only when the restart mark itself could not be made.
      if (RemoveFile(path) == Outcome::Failed) failed.push_back(path);
    } else if (entry.attributes & kReparsePoint) {
      if (files_.RemoveDirectory(path))
        Logged(Outcome::Removed, "link ", path);
      else
        failed.push_back(path);
    } else {
      RemoveTree(path, failed);
    }
  }
  if (RemoveFolder(folder) == Outcome::Failed) failed.push_back(folder);
}

bool FileRemoval::LaterAtRestart() {
  bool all = true;
  // `DeleteAtRestart` runs first in the expression, so each path is still marked after an earlier
  // one fails, in `later_`'s order: files, then their folders.
  for (const std::string& path : later_) all = files_.DeleteAtRestart(path) && all;
  // Set whenever the list is non-empty, even if some marks failed.
  restartNeeded_ = restartNeeded_ || !later_.empty();
  return all;
}

}  // namespace qz
