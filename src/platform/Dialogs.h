#pragma once
#include <optional>
#include <string>

namespace qz {

using WindowHandle = void*;

// Message box flags and results, numerically equal to the system's.
namespace mb {
inline constexpr unsigned kOk = 0x0;
inline constexpr unsigned kOkCancel = 0x1;
inline constexpr unsigned kAbortRetryIgnore = 0x2;
inline constexpr unsigned kYesNo = 0x4;
inline constexpr unsigned kRetryCancel = 0x5;
inline constexpr unsigned kIconError = 0x10;
inline constexpr unsigned kIconQuestion = 0x20;
inline constexpr unsigned kIconWarning = 0x30;
inline constexpr unsigned kIconInformation = 0x40;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
inline constexpr unsigned kDefaultButton2 = 0x100;
}  // namespace mb

class IDialogs {
 public:
  virtual ~IDialogs() = default;
  // Shows a message box; owner may be null. An empty caption gives the
  // system's own ("Error", in the system's language). Returns the button's
  // id.
  virtual int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                         unsigned flags) = 0;
  // The shell's folder dialog (file-system folders only, no root, no
  // initial selection): the chosen folder's path, or nullopt when the user
  // cancelled or the folder has no file-system path.
  virtual std::optional<std::string> BrowseForFolder(WindowHandle owner, const std::string& title) = 0;
};

}  // namespace qz
