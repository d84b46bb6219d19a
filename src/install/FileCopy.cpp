/*
 * Whole-file reads, writes and copies through IFileSystem. Each opens its file through ScopedFile,
 * so the handle is closed on every return, including early failures. Copying streams in 16 KB
 * chunks, while reading takes the whole size in one call.
 */
#include "install/FileCopy.h"

#include <cstdint>

#include "platform/ScopedFile.h"

namespace qz {

bool CopyWholeFile(IFileSystem& files, const std::string& from, const std::string& to) {
  // Others may only read the source while it is copied; sequential scan is a hint to the system's
  // cache.
  const ScopedFile source(files, from,
                          OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting,
                                   file_attr::kNormal | file_attr::kFlagSequentialScan});
  if (!source.IsOpen()) return false;
  // No sharing, and an existing target is truncated by create-always.
  const ScopedFile target(files, to,
                          OpenMode{file_access::kWrite, 0, file_disposition::kCreateAlways, file_attr::kNormal});
  if (!target.IsOpen()) return false;
  char buffer[16384];
  for (;;) {
    // A negative count is a read error, and zero is the end: a 40,000-byte file is read as 16384,
    // 16384, 7232, then 0.
    const std::int32_t got = files.Read(source.Handle(), buffer, sizeof buffer);
    if (got < 0) return false;
    if (got == 0) return true;
    // A write shorter than the chunk counts as a failure.
    if (files.Write(target.Handle(), buffer, static_cast<std::uint32_t>(got)) != got) return false;
  }
}

std::optional<std::string> ReadWholeFile(IFileSystem& files, const std::string& path) {
  const ScopedFile file(files, path,
                        OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting,
                                 file_attr::kNormal | file_attr::kFlagSequentialScan});
  if (!file.IsOpen()) return std::nullopt;
  return ReadOpenFile(files, file.Handle());
}

std::optional<std::string> ReadOpenFile(IFileSystem& files, FileHandle file) {
  const std::int64_t size = files.Size(file);
  // A negative size is a failed query; one above INT32_MAX, e.g. 3 GB, is refused before anything
  // is allocated.
  if (size < 0 || size > INT32_MAX) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // A short read gives nullopt, never part of the file.
  if (files.Read(file, bytes.data(), static_cast<std::uint32_t>(size)) != size) return std::nullopt;
  return bytes;
}

bool WriteWholeFile(IFileSystem& files, const std::string& path, std::string_view bytes) {
  const ScopedFile file(files, path, OpenMode{file_access::kWrite, 0, file_disposition::kCreateAlways, file_attr::kNormal});
  if (!file.IsOpen()) return false;
  // A partial write returns false.
  return files.Write(file.Handle(), bytes.data(), static_cast<std::uint32_t>(bytes.size())) ==
         static_cast<std::int32_t>(bytes.size());
}

}  // namespace qz
