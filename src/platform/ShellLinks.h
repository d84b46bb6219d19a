#pragma once
#include <cstdint>
#include <string>

namespace qz {

// What a shell link (.lnk file) says. Empty texts are left unset on the
// link; the icon location is set only when iconFile is not empty.
struct ShellLink {
  std::string arguments;
  std::string description;
  std::string target;
  std::string workingFolder;
  std::string iconFile;
  int iconIndex = 0;
  int showCommand = 1;  // an SW_ value
};

enum class ShellLinkResult {
  Saved,
  NoLinkObject,  // the system's shell-link object could not be made
  SaveFailed,    // the file could not be written (a missing folder, no right)
};

// The shell's link objects.
class IShellLinks {
 public:
  virtual ~IShellLinks() = default;
  // Makes a link object, sets arguments, description, target, working
  // folder, icon and window state in that order, and saves it to
  // linkPath (an existing file is replaced).
  virtual ShellLinkResult Save(const std::string& linkPath, const ShellLink& link) = 0;
  // The system's code (an HRESULT) of the last Save that failed, for the log.
  virtual std::uint32_t LastError() = 0;
};

}  // namespace qz
