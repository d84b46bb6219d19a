#include "package/WorkFolder.h"

#include "package/PathText.h"
#include "platform/FileSystem.h"

namespace qz {

WorkFolder::WorkFolder(IFileSystem& files, std::string tempFolder, std::uint32_t seed, const char* prefix, int digits)
    : files_(files), tempFolder_(std::move(tempFolder)), random_(seed), prefix_(prefix), digits_(digits) {
  // As <TempDir> shows it: one trailing "\" goes, so that a temporary
  // folder at a drive root gives "C:\QZTMPnnn".
  if (!tempFolder_.empty() && tempFolder_.back() == '\\') tempFolder_.pop_back();
  DrawName();
}

void WorkFolder::DrawName() {
  path_ = tempFolder_ + "\\" + prefix_;
  for (int i = 0; i < digits_; ++i) {
    // A 32-bit linear congruential step; the high bits, scaled to 0..9,
    // make each digit independent and uniform enough for a folder name.
    random_ = random_ * 1664525u + 1013904223u;
    path_ += static_cast<char>('0' + static_cast<int>((static_cast<std::uint64_t>(random_) * 10) >> 32));
  }
}

bool WorkFolder::Create() {
  if (created_) return true;
  for (int attempt = 0; attempt < kMaxTries; ++attempt) {
    if (attempt > 0) DrawName();
    if (files_.CreatePrivateDirectory(path_)) {
      created_ = true;
      return true;
    }
  }
  return false;
}

void WorkFolder::Remove() {
  if (!created_) return;
  RemoveFolderTree(files_, path_);
  if (!files_.DirectoryExists(path_)) created_ = false;
}

void RemoveFolderTree(IFileSystem& files, const std::string& folder) {
  constexpr std::uint32_t kReparsePoint = 0x400;
  for (const DirEntry& entry : files.List(JoinPath({folder, "*.*"}))) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string path = JoinPath({folder, entry.name});
    if (entry.attributes & file_attr::kDirectory) {
      // A link is removed, never followed.
      if (!(entry.attributes & kReparsePoint)) RemoveFolderTree(files, path);
      files.RemoveDirectory(path);
    } else if (!files.DeleteFile(path) && (entry.attributes & file_attr::kReadOnly)) {
      // The folder is the program's own: a read-only mark from a cabinet
      // does not keep a file in it.
      files.SetAttributes(path, entry.attributes & ~file_attr::kReadOnly);
      files.DeleteFile(path);
    }
  }
  files.RemoveDirectory(folder);
}

}  // namespace qz
