/*
 * Implements the program's file interface on the ANSI Win32 file functions. Each failure becomes
 * the interface's plain failure value: kInvalidFile, -1, false, nullopt, an empty list, or the
 * input path returned unchanged. FileHandle carries the Win32 HANDLE itself, cast back and forth,
 * and times travel as 64-bit FILETIME counts. Callers read the cause of the latest failure through
 * LastError, which is the thread's last error, so they must ask for it before another system call
 * overwrites it.
 */
#include "platform/win32/Win32FileSystem.h"

#include "platform/win32/WinApi.h"
#include "platform/win32/Win32Elevation.h"
#include <sddl.h>

namespace qz {

namespace {

HANDLE ToHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// Splits a 64-bit count into FILETIME's two halves; for example, 0x0000000100000002 gives low 2
// and high 1.
FILETIME ToFileTime(std::uint64_t value) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(value);
  time.dwHighDateTime = static_cast<DWORD>(value >> 32);
  return time;
}

}  // namespace

FileHandle Win32FileSystem::Open(const std::string& path, const OpenMode& mode) {
  HANDLE handle = CreateFileA(path.c_str(), mode.access, mode.share, nullptr, mode.disposition,
                              mode.flagsAndAttributes, nullptr);
  return handle == INVALID_HANDLE_VALUE ? kInvalidFile : reinterpret_cast<FileHandle>(handle);
}

std::int32_t Win32FileSystem::Read(FileHandle file, void* buffer, std::uint32_t count) {
  DWORD done = 0;
  if (!ReadFile(ToHandle(file), buffer, count, &done, nullptr)) return -1;
  return static_cast<std::int32_t>(done);
}

std::int32_t Win32FileSystem::Write(FileHandle file, const void* buffer, std::uint32_t count) {
  DWORD done = 0;
  if (!WriteFile(ToHandle(file), buffer, count, &done, nullptr)) return -1;
  return static_cast<std::int32_t>(done);
}

// kInvalidFile is refused without a system call, so closing the result of a failed open returns
// false.
bool Win32FileSystem::Close(FileHandle file) { return file != kInvalidFile && CloseHandle(ToHandle(file)); }

std::int64_t Win32FileSystem::Seek(FileHandle file, std::int64_t distance, SeekOrigin origin) {
  LARGE_INTEGER to, now;
  to.QuadPart = distance;
  // SeekOrigin values are passed straight through as the move method; on success, the new position
  // from the start is returned.
  if (!SetFilePointerEx(ToHandle(file), to, &now, static_cast<DWORD>(origin))) return -1;
  return now.QuadPart;
}

std::int64_t Win32FileSystem::Size(FileHandle file) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(ToHandle(file), &size)) return -1;
  return size.QuadPart;
}

// Ends the file at the handle's current position, so Seek first to choose the new size.
bool Win32FileSystem::Truncate(FileHandle file) { return SetEndOfFile(ToHandle(file)); }

bool Win32FileSystem::SetTimes(FileHandle file, std::uint64_t creation, std::uint64_t lastWrite) {
  const FILETIME created = ToFileTime(creation), written = ToFileTime(lastWrite);
  // A null last-access time leaves that time as it was.
  return SetFileTime(ToHandle(file), &created, nullptr, &written);
}

bool Win32FileSystem::FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // Both attribute checks treat any lookup failure, a missing path or a denied one alike, as
  // absent.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32FileSystem::DirectoryExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32FileSystem::CreateDirectory(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr); }

const char kPrivateFolderAccess[] = "O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;AU)";

bool Win32FileSystem::CreatePrivateDirectory(const std::string& path) {
  // Without administrator rights there is no one lower to keep out, and
  // the process must still be able to write there.
  if (!ProcessIsElevated()) return CreateDirectoryA(path.c_str(), nullptr);
  // Owned by Administrators, so that the user's own unelevated token has
  // no owner's right to change the list.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  // The system allocates the descriptor from its text form, and it is freed with LocalFree after
  // CreateDirectoryA, whether or not the folder was made; an existing folder fails and keeps its
  // old access list.
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(
          kPrivateFolderAccess, SDDL_REVISION_1, &descriptor, nullptr))
    return false;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  const bool created = CreateDirectoryA(path.c_str(), &attributes);
  LocalFree(descriptor);
  return created;
}

bool Win32FileSystem::RemoveDirectory(const std::string& path) { return RemoveDirectoryA(path.c_str()); }

bool Win32FileSystem::DeleteFile(const std::string& path) { return DeleteFileA(path.c_str()); }

bool Win32FileSystem::RenameFile(const std::string& from, const std::string& to) {
  // So a rename onto an existing file fails.
  return MoveFileExA(from.c_str(), to.c_str(), 0);  // no MOVEFILE_REPLACE_EXISTING
}

std::optional<std::uint32_t> Win32FileSystem::GetAttributes(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return attributes;
}

bool Win32FileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  return SetFileAttributesA(path.c_str(), attributes);
}

std::vector<DirEntry> Win32FileSystem::List(const std::string& pattern) {
  std::vector<DirEntry> entries;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return entries;
  do {
    // Each match is returned, the "." and ".." entries of a folder pattern included;
    // FindNextFileA's false ends the loop both at the end and on error.
    entries.push_back(DirEntry{data.cFileName, data.dwFileAttributes});
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return entries;
}

std::optional<std::uint64_t> Win32FileSystem::LocalDosTimeToFileTime(std::uint16_t date, std::uint16_t time) {
  FILETIME local, utc;
  // The DOS date and time are read as local time, converted to UTC, then joined high half first
  // into one 64-bit value.
  if (!DosDateTimeToFileTime(date, time, &local) || !LocalFileTimeToFileTime(&local, &utc)) return std::nullopt;
  return (static_cast<std::uint64_t>(utc.dwHighDateTime) << 32) | utc.dwLowDateTime;
}

std::string Win32FileSystem::FullPath(const std::string& path) {
  char buffer[MAX_PATH * 2];
  char* filePart = nullptr;
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, &filePart);
  // A length of zero is a failure, and one at or over the buffer size is the size needed; in both
  // cases the path is returned as given.
  if (length == 0 || length >= sizeof buffer) return path;
  return std::string(buffer, length);
}

std::uint32_t Win32FileSystem::LastError() { return GetLastError(); }

std::optional<std::uint32_t> Win32FileSystem::LastWriteDosTime(const std::string& path) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  // Only the first match of the search is looked at, and a folder gives nullopt.
  if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
  FILETIME local;
  WORD date = 0, time = 0;
  if (!FileTimeToLocalFileTime(&found.ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, &date, &time))
    return std::nullopt;
  // Puts the date in the high 16 bits and the time in the low 16, so comparing two values orders
  // them by date first.
  return static_cast<std::uint32_t>(date) << 16 | time;
}

bool Win32FileSystem::DeleteAtRestart(const std::string& path) {
  // With no target, the file is scheduled for deletion at the next restart rather than deleted
  // now.
  return MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

std::string Win32FileSystem::LongPath(const std::string& path) {
  char buffer[MAX_PATH * 2];
  const DWORD length = GetLongPathNameA(path.c_str(), buffer, sizeof buffer);
  // Same rule as FullPath; a path that does not exist also fails and comes back unchanged.
  if (length == 0 || length >= sizeof buffer) return path;
  return std::string(buffer, length);
}

}  // namespace qz
