#pragma once
#include "platform/FileSystem.h"

namespace qz {

// The access list of a private folder with administrator rights: owned by
// Administrators, not inherited, Administrators and SYSTEM full control,
// everyone signed in read and run, all passed on to what is made inside.
extern const char kPrivateFolderAccess[];

class Win32FileSystem : public IFileSystem {
 public:
  FileHandle Open(const std::string& path, const OpenMode& mode) override;
  std::int32_t Read(FileHandle file, void* buffer, std::uint32_t count) override;
  std::int32_t Write(FileHandle file, const void* buffer, std::uint32_t count) override;
  bool Close(FileHandle file) override;
  std::int64_t Seek(FileHandle file, std::int64_t distance, SeekOrigin origin) override;
  std::int64_t Size(FileHandle file) override;
  bool Truncate(FileHandle file) override;
  bool SetTimes(FileHandle file, std::uint64_t creation, std::uint64_t lastWrite) override;
  bool FileExists(const std::string& path) override;
  bool DirectoryExists(const std::string& path) override;
  bool CreateDirectory(const std::string& path) override;
  bool CreatePrivateDirectory(const std::string& path) override;
  bool RemoveDirectory(const std::string& path) override;
  bool DeleteFile(const std::string& path) override;
  bool RenameFile(const std::string& from, const std::string& to) override;
  std::optional<std::uint32_t> GetAttributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override;
  std::vector<DirEntry> List(const std::string& pattern) override;
  std::optional<std::uint64_t> LocalDosTimeToFileTime(std::uint16_t date, std::uint16_t time) override;
  std::string FullPath(const std::string& path) override;
  std::uint32_t LastError() override;
  std::optional<std::uint32_t> LastWriteDosTime(const std::string& path) override;
  std::int64_t FreeBytes(const std::string& root) override;  // Win32DiskSpace.cpp
  bool DeleteAtRestart(const std::string& path) override;
  std::string LongPath(const std::string& path) override;
};

}  // namespace qz
