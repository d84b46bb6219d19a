#include "undo/PathSafety.h"

#include "package/PathText.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/System.h"

namespace qz {

namespace {

// The values of the current version's key that name Program Files and
// Common Files, read in both views of the registry.
constexpr const char* kVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr const char* kProgramFolderValues[] = {
    "ProgramFilesDir", "ProgramFilesDir (x86)", "ProgramW6432Dir",
    "CommonFilesDir",  "CommonFilesDir (x86)",  "CommonW6432Dir",
};
// The shell folders are asked for by their identifiers 0 to 0x3B; the
// virtual ones have no path and are passed over.
constexpr int kLastShellFolder = 0x3B;
constexpr int kProfileFolder = 0x28;  // CSIDL_PROFILE

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The length of the root: 3 for "C:\", up to and including the separator
// after the share for "\\server\share\…" (the whole text for
// "\\server\share"); 0 when the path has neither. The local-device forms
// "\\.\" and "\\?\" count as none.
std::size_t RootLength(std::string_view path) {
  if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' && IsSeparator(path[2])) return 3;
  if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return 0;
  std::size_t server = 2;
  while (server < path.size() && !IsSeparator(path[server])) ++server;
  const std::string_view name = path.substr(2, server - 2);
  if (server >= path.size() || name.empty() || name == "." || name == "?") return 0;
  std::size_t share = server + 1;
  while (share < path.size() && !IsSeparator(path[share])) ++share;
  if (share == server + 1) return 0;
  return share == path.size() ? share : share + 1;
}

}  // namespace

bool IsPlainFullPath(std::string_view path) {
  const std::size_t root = RootLength(path);
  if (root == 0 || path.find_first_of("*?\"<>|", 0) != std::string_view::npos) return false;
  if (path.find(':', 2) != std::string_view::npos) return false;
  for (const char c : path)
    if (static_cast<unsigned char>(c) < ' ') return false;
  std::size_t start = root;
  while (start < path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == ".." || part.back() == '.' || part.back() == ' ') return false;
    start = end + 1;
  }
  return true;
}

bool IsSameOrBelow(std::string_view inner, std::string_view outer) {
  return inner.size() >= outer.size() && inner.substr(0, outer.size()) == outer &&
         (inner.size() == outer.size() || inner[outer.size()] == '\\');
}

ProtectedFolders::ProtectedFolders(IFileSystem& files, ISystem& system, IRegistry& registry)
    : files_(files), system_(system) {
  const std::string windows = system.WindowsFolder();
  Add(windows);
  Add(system.SystemFolder());
  for (const char* folder : {"System", "SysWOW64", "Sysnative"}) Add(JoinPath({windows, folder}));
  Add(system.TempPath());
  for (int id = 0; id <= kLastShellFolder; ++id) Add(system.SpecialFolder(id, nullptr));
  for (const RegistryView view : {RegistryView::Own, RegistryView::Wide64}) {
    for (const char* value : kProgramFolderValues) {
      const std::optional<RegistryValue> data = registry.ReadValue(RegistryRoot::LocalMachine, kVersionKey, value, view);
      if (const std::optional<std::string> text = data ? AsString(*data) : std::nullopt) Add(*text);
    }
  }
  const std::string profile = system.SpecialFolder(kProfileFolder, nullptr);
  if (IsPlainFullPath(profile)) profiles_ = CanonicalPath(files_, system_, ExtractFileDir(profile));
}

void ProtectedFolders::Add(const std::string& folder) {
  if (IsPlainFullPath(folder)) folders_.push_back(CanonicalPath(files_, system_, folder));
}

bool ProtectedFolders::RefusesFolder(const std::string& path) const {
  if (!IsPlainFullPath(path)) return true;
  const std::string canonical = CanonicalPath(files_, system_, path);
  if (RootLength(canonical + "\\") == canonical.size() + 1) return true;  // a drive or a share itself
  for (const std::string& folder : folders_)
    if (IsSameOrBelow(folder, canonical)) return true;
  return !profiles_.empty() && ExtractFileDir(canonical) == profiles_;
}

}  // namespace qz
