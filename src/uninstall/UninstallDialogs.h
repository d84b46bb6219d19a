#pragma once
#include <string>

namespace qz {

class IDialogs;

// Every message box of the uninstaller goes through here. In a silent run
// none is shown: a question takes the answer given for that case, a notice
// is dropped (the exit code tells the outcome).
class UninstallDialogs {
 public:
  UninstallDialogs(IDialogs& dialogs, bool silent) : dialogs_(dialogs), silent_(silent) {}

  bool Silent() const { return silent_; }
  // The caption of every box: the uninstaller's title.
  void SetCaption(std::string caption) { caption_ = std::move(caption); }

  // A question with the buttons and icon of `flags`: the id of the button
  // chosen, or silentAnswer in a silent run.
  int Ask(const std::string& text, unsigned flags, int silentAnswer);
  // A notice with an OK button and the icon.
  void Tell(const std::string& text, unsigned icon);

 private:
  IDialogs& dialogs_;
  bool silent_;
  std::string caption_ = "Uninstall";
};

}  // namespace qz
