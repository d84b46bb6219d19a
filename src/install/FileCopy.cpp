#include "install/FileCopy.h"

#include "platform/ScopedFile.h"

namespace qz {

bool CopyWholeFile(IFileSystem& files, const std::string& from, const std::string& to) {
  const ScopedFile source(files, from,
                          OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting,
                                   file_attr::kNormal | file_attr::kFlagSequentialScan});
  if (!source.IsOpen()) return false;
  const ScopedFile target(files, to,
                          OpenMode{file_access::kWrite, 0, file_disposition::kCreateAlways, file_attr::kNormal});
  if (!target.IsOpen()) return false;
  char buffer[16384];
  for (;;) {
    const std::int32_t got = files.Read(source.Handle(), buffer, sizeof buffer);
    if (got < 0) return false;
    if (got == 0) return true;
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
  std::string bytes;
  char buffer[16384];
  for (;;) {
    const std::int32_t got = files.Read(file, buffer, sizeof buffer);
    if (got < 0) return std::nullopt;
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

bool WriteWholeFile(IFileSystem& files, const std::string& path, std::string_view bytes) {
  const ScopedFile file(files, path, OpenMode{file_access::kWrite, 0, file_disposition::kCreateAlways, file_attr::kNormal});
  if (!file.IsOpen()) return false;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::uint32_t count = static_cast<std::uint32_t>(bytes.size() - at < (1u << 20) ? bytes.size() - at : 1u << 20);
    if (files.Write(file.Handle(), bytes.data() + at, count) != static_cast<std::int32_t>(count)) return false;
    at += count;
  }
  return true;
}

}  // namespace qz
