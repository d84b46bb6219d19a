/*
 * Shows message boxes with the stored caption unless silent; when silent, Ask returns the caller's
 * silentAnswer and Tell shows nothing.
 */
#include "uninstall/UninstallDialogs.h"

#include "platform/Dialogs.h"

namespace qz {

int UninstallDialogs::Ask(const std::string& text, unsigned flags, int silentAnswer) {
  if (silent_) return silentAnswer;
  return dialogs_.MessageBox(nullptr, text, caption_, flags);
}

void UninstallDialogs::Tell(const std::string& text, unsigned icon) {
  if (!silent_) dialogs_.MessageBox(nullptr, text, caption_, mb::kOk | icon);
}

}  // namespace qz
