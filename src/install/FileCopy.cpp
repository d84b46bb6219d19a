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

}  // namespace qz
