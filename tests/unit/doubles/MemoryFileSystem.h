#pragma once
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace qz::test {

// Files and folders in memory, with the system's rules where the program
// relies on them (tests/contract/FileSystemContract.h holds it to them):
// names compared without regard to case, "/" taken for "\", a read-only
// file cannot be written or deleted, handles share only what their share
// flags allow and never deleting, a folder must be empty to be removed, a
// folder lists in the order of its names' capitals.
class MemoryFileSystem : public IFileSystem {
 public:
  struct Node {
    std::string data;
    std::uint32_t attributes = file_attr::kArchive;
    std::uint64_t created = 0;
    std::uint64_t written = 0;
  };

  MemoryFileSystem();

  // Test set-up and inspection.
  void AddFile(const std::string& path, std::string data, std::uint32_t attributes = file_attr::kArchive);
  void AddFolder(const std::string& path);
  bool Has(const std::string& path) const;
  const Node& File(const std::string& path) const;
  std::string Data(const std::string& path) const { return File(path).data; }
  // Every path below (and including) a folder, as stored.
  std::set<std::string> PathsBelow(const std::string& folder) const;
  int OpenHandles() const { return static_cast<int>(handles_.size()); }
  // Whether two paths name one file, by the rules above.
  static bool SamePath(const std::string& a, const std::string& b) { return Key(a) == Key(b); }
  // Folders made by CreatePrivateDirectory, lower case.
  std::set<std::string> privateFolders;
  // Operations that fail with "access denied" on these paths, given
  // lower-case as the double keys them.
  std::set<std::string> failCreateDirectory;
  std::set<std::string> failOpen;
  std::set<std::string> failRead;  // reads through a handle of the file
  std::set<std::string> failSeek;  // seeks through a handle of the file
  // Folders that are links or junctions (their attributes say so), keyed
  // lower-case; the double follows none of them.
  std::set<std::string> reparsePoints;
  // The most bytes that one read asked of a file, the number of writes to
  // it and of handles given out for it, keyed lower-case.
  std::map<std::string, std::uint32_t> largestRead;
  std::map<std::string, int> writes;
  std::map<std::string, int> opens;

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
  // A plain create-new; the folder is added to privateFolders.
  bool CreatePrivateDirectory(const std::string& path) override;
  bool RemoveDirectory(const std::string& path) override;
  bool DeleteFile(const std::string& path) override;
  // Refused while a handle is open on the file (none shares deleting).
  bool RenameFile(const std::string& from, const std::string& to) override;
  std::optional<std::uint32_t> GetAttributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override;
  std::vector<DirEntry> List(const std::string& pattern) override;
  std::optional<std::uint64_t> LocalDosTimeToFileTime(std::uint16_t date, std::uint16_t time) override;
  std::string FullPath(const std::string& path) override;
  std::uint32_t LastError() override { return lastError_; }
  std::optional<std::uint32_t> LastWriteDosTime(const std::string& path) override;
  // Gives a file the last-write time of this local DOS date and time.
  void SetDosTime(const std::string& path, std::uint16_t date, std::uint16_t time);

  std::string currentFolder = "C:\\Work";
  // Counts every change of a file's bytes or existence, so that a reader
  // can tell whether what it parsed is still current.
  std::uint64_t changes = 0;
  // Local time is this many FILETIME units ahead of UTC.
  std::int64_t localOffset = 0;

 private:
  struct Handle {
    std::string key;
    std::uint32_t access;
    std::uint32_t share;
    std::int64_t position = 0;
  };
  static std::string Normalized(const std::string& path);
  static std::string Key(const std::string& path);
  bool ParentExists(const std::string& key) const;
  bool SharingAllows(const std::string& key, const OpenMode& mode) const;
  Node* Find(const std::string& path);
  bool Fail(std::uint32_t code) {
    lastError_ = code;
    return false;
  }

  std::map<std::string, Node> files_;    // by lower-case key
  std::map<std::string, std::string> names_;  // key -> path as created
  std::set<std::string> folders_;        // lower-case keys
  std::map<FileHandle, Handle> handles_;
  FileHandle nextHandle_ = 100;
  std::uint32_t lastError_ = 0;

 public:
  // Free bytes by upper-case drive letter; other drives have none.
  std::map<char, std::int64_t> freeBytes;
  // Paths marked for deletion at the next start of Windows, in order.
  std::vector<std::string> deletesAtRestart;
  // False: the system refuses the marks (no administrator rights).
  bool restartDeletesAllowed = true;
  bool DeleteAtRestart(const std::string& path) override {
    if (!restartDeletesAllowed) return Fail(file_error::kAccessDenied);
    deletesAtRestart.push_back(path);
    return true;
  }
  // The double knows no short names: every path is its own long form.
  std::string LongPath(const std::string& path) override { return path; }
  std::int64_t FreeBytes(const std::string& root) override {
    const auto it = root.empty() ? freeBytes.end() : freeBytes.find(static_cast<char>(std::toupper(root[0])));
    return it == freeBytes.end() ? 0 : it->second;
  }
};

}  // namespace qz::test
