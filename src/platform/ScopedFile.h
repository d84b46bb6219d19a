#pragma once
#include "platform/FileSystem.h"

namespace qz {

// Owns an open file handle and closes it on every way out of its scope.
class ScopedFile {
 public:
  ScopedFile(IFileSystem& files, const std::string& path, const OpenMode& mode)
      : files_(files), handle_(files.Open(path, mode)) {}
  ~ScopedFile() {
    if (handle_ != kInvalidFile) files_.Close(handle_);
  }
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;

  bool IsOpen() const { return handle_ != kInvalidFile; }
  FileHandle Handle() const { return handle_; }

 private:
  IFileSystem& files_;
  FileHandle handle_;
};

}  // namespace qz
