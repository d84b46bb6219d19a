/*
 * Saves a link by writing a small file through the memory file system, so that file system's open
 * errors decide failure. The link is then stored under the lower-cased path, which lets Read find
 * it whatever the case.
 */
#include "doubles/FakeShellLinks.h"

#include <cctype>

#include "doubles/MemoryFileSystem.h"

namespace qz::test {

namespace {
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

ShellLinkResult FakeShellLinks::Save(const std::string& linkPath, const ShellLink& link) {
  if (!linkObjectAvailable) {
    lastError = 0x80040154u;  // REGDB_E_CLASSNOTREG
    return ShellLinkResult::NoLinkObject;
  }
  // Counted before the open, so failed saves count too; a missing link object does not count.
  ++saves;
  const FileHandle file = files_.Open(linkPath, OpenMode{file_access::kWrite, 0, file_disposition::kCreateAlways,
                                                         file_attr::kNormal});
  if (file == kInvalidFile) {
    lastError = 0x80070000u | files_.LastError();  // HRESULT_FROM_WIN32
    return ShellLinkResult::SaveFailed;
  }
  static const char kHeader[] = "L\0\0\0";  // the first bytes of a link file
  files_.Write(file, kHeader, 4);
  files_.Close(file);
  // Reached only after the file was written, so a failed save keeps any earlier link at the path.
  links_[Lower(linkPath)] = link;
  return ShellLinkResult::Saved;
}

std::optional<ShellLink> FakeShellLinks::Read(const std::string& linkPath) const {
  const auto it = links_.find(Lower(linkPath));
  if (it == links_.end()) return std::nullopt;
  return it->second;
}

}  // namespace qz::test
