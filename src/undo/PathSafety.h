#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "run/RecordSeal.h"  // CanonicalPath, which setup shares for the seal

namespace qz {

class IFileSystem;
class IRegistry;
class ISystem;

// Whether the text is a full path that Windows reads exactly as written: a
// drive ("C:\…") or a share ("\\server\share\…"), with no empty, "." or
// ".." part, no part ending in a dot or a blank (Windows drops those), no
// ":" after the drive, no wildcard and no "\\?\" form.
bool IsPlainFullPath(std::string_view path);

// The folders that an uninstaller never removes or empties, whatever a
// record says: drive roots and shares, the Windows and system folders,
// Program Files and Common Files in both views, the temporary folder, every
// shell folder, every folder above one of these, and each user's profile.
class ProtectedFolders {
 public:
  ProtectedFolders(IFileSystem& files, ISystem& system, IRegistry& registry);

  // A folder entry, or a folder to empty: refused when it is no plain full
  // path, a root, a protected folder or one above it, or a profile.
  bool RefusesFolder(const std::string& path) const;

 private:
  void Add(const std::string& folder);

  IFileSystem& files_;
  ISystem& system_;
  std::vector<std::string> folders_;  // canonical
  std::string profiles_;              // canonical: the folder that holds the profiles
};

// Whether `inner` is `outer` or lies below it (both canonical).
bool IsSameOrBelow(std::string_view inner, std::string_view outer);

}  // namespace qz
