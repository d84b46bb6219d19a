#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz {

// A file handle as the system gives it; the cabinet library's callbacks
// pass the same values, so the two must share one handle space.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kInvalidFile = -1;

// Access, sharing, disposition and attribute values, numerically equal to
// the system's own so that they pass through unchanged.
namespace file_access {
inline constexpr std::uint32_t kRead = 0x80000000u;
inline constexpr std::uint32_t kWrite = 0x40000000u;
}  // namespace file_access
namespace file_share {
inline constexpr std::uint32_t kRead = 0x1;
inline constexpr std::uint32_t kWrite = 0x2;
}  // namespace file_share
namespace file_disposition {
inline constexpr std::uint32_t kCreateNew = 1;
inline constexpr std::uint32_t kCreateAlways = 2;
inline constexpr std::uint32_t kOpenExisting = 3;
inline constexpr std::uint32_t kOpenAlways = 4;
inline constexpr std::uint32_t kTruncateExisting = 5;
}  // namespace file_disposition
namespace file_attr {
inline constexpr std::uint32_t kReadOnly = 0x1;
inline constexpr std::uint32_t kHidden = 0x2;
inline constexpr std::uint32_t kSystem = 0x4;
inline constexpr std::uint32_t kDirectory = 0x10;
inline constexpr std::uint32_t kArchive = 0x20;
inline constexpr std::uint32_t kNormal = 0x80;
inline constexpr std::uint32_t kTemporary = 0x100;
inline constexpr std::uint32_t kFlagDeleteOnClose = 0x04000000u;
inline constexpr std::uint32_t kFlagSequentialScan = 0x08000000u;
inline constexpr std::uint32_t kFlagRandomAccess = 0x10000000u;
}  // namespace file_attr
// The system's error codes that LastError answers with.
namespace file_error {
inline constexpr std::uint32_t kFileNotFound = 2;
inline constexpr std::uint32_t kPathNotFound = 3;
inline constexpr std::uint32_t kAccessDenied = 5;
inline constexpr std::uint32_t kInvalidHandle = 6;
inline constexpr std::uint32_t kSharingViolation = 32;
inline constexpr std::uint32_t kFileExists = 80;
inline constexpr std::uint32_t kNegativeSeek = 131;
inline constexpr std::uint32_t kDirNotEmpty = 145;
inline constexpr std::uint32_t kAlreadyExists = 183;
}  // namespace file_error

struct OpenMode {
  std::uint32_t access = 0;
  std::uint32_t share = 0;
  std::uint32_t disposition = 0;
  std::uint32_t flagsAndAttributes = 0;
};

enum class SeekOrigin : int { Begin = 0, Current = 1, End = 2 };

struct DirEntry {
  std::string name;
  std::uint32_t attributes = 0;
};

// Files and folders. Paths are ANSI Windows paths. Failures are results
// (false, -1, kInvalidFile, nullopt); LastError() tells the system's code.
class IFileSystem {
 public:
  virtual ~IFileSystem() = default;

  virtual FileHandle Open(const std::string& path, const OpenMode& mode) = 0;
  // Bytes read or written, or -1.
  virtual std::int32_t Read(FileHandle file, void* buffer, std::uint32_t count) = 0;
  virtual std::int32_t Write(FileHandle file, const void* buffer, std::uint32_t count) = 0;
  virtual bool Close(FileHandle file) = 0;
  // New position, or -1.
  virtual std::int64_t Seek(FileHandle file, std::int64_t distance, SeekOrigin origin) = 0;
  virtual std::int64_t Size(FileHandle file) = 0;
  // Cuts the file at its current position.
  virtual bool Truncate(FileHandle file) = 0;
  // Sets creation and last-write time (FILETIME units, UTC).
  virtual bool SetTimes(FileHandle file, std::uint64_t creation, std::uint64_t lastWrite) = 0;

  virtual bool FileExists(const std::string& path) = 0;
  virtual bool DirectoryExists(const std::string& path) = 0;
  // One folder; fails when it exists already.
  virtual bool CreateDirectory(const std::string& path) = 0;
  // A new folder that only this program's kind may change: when the process
  // has administrator rights, its access list (not inherited) lets only
  // Administrators and SYSTEM write and everyone signed in read and run;
  // otherwise an ordinary folder. False when the name exists in any form
  // (a file, a folder, a link): an existing one is never opened.
  virtual bool CreatePrivateDirectory(const std::string& path) = 0;
  virtual bool RemoveDirectory(const std::string& path) = 0;
  virtual bool DeleteFile(const std::string& path) = 0;
  // Gives a file another name in the same volume; never replaces: false
  // when anything (a file, a folder, a link) has the new name already.
  virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
  virtual std::optional<std::uint32_t> GetAttributes(const std::string& path) = 0;
  virtual bool SetAttributes(const std::string& path, std::uint32_t attributes) = 0;
  // Entries matching a pattern such as "C:\dir\*.*", "." and ".." included
  // as the system lists them.
  virtual std::vector<DirEntry> List(const std::string& pattern) = 0;

  // A DOS date and time taken as local time, as UTC FILETIME.
  virtual std::optional<std::uint64_t> LocalDosTimeToFileTime(std::uint16_t date, std::uint16_t time) = 0;

  // The path made absolute against the current folder.
  virtual std::string FullPath(const std::string& path) = 0;

  virtual std::uint32_t LastError() = 0;

  // The last-write time of a file (not a folder) as a local DOS date (high
  // word) and time (low word, two-second steps); nullopt when there is no
  // such file or the time does not convert.
  virtual std::optional<std::uint32_t> LastWriteDosTime(const std::string& path) = 0;
  // Bytes available to the calling user on the volume of a root such as
  // "C:\"; 0 when the system cannot tell.
  virtual std::int64_t FreeBytes(const std::string& root) = 0;

  // Marks a file, or an empty folder, for deletion when Windows next
  // starts (MOVEFILE_DELAY_UNTIL_REBOOT); it stays until then. False when
  // the system refuses (it takes administrator rights).
  virtual bool DeleteAtRestart(const std::string& path) = 0;
  // The path with every short (8.3) name in it replaced by the long name;
  // the path as given when it does not exist.
  virtual std::string LongPath(const std::string& path) = 0;
};

}  // namespace qz
