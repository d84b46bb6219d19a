/*
 * Repaints forms on themed Windows newer than version 5 after they receive kUpdateUiState, driven
 * by the idle handler. Each idle pass hooks every newly seen form with a TFormObj, drops entries
 * whose form is gone, and repaints the flagged ones. A hook lives exactly as long as its TFormObj.
 */
#include "uifix/VistaAltFix.h"

#include "platform/System.h"

namespace qz {

TVistaAltFix::TFormObj::TFormObj(IWindowSystem& w, WindowHandle f, bool all) : windows(w), form(f), repaintAll(all) {
  windows.Hook(form, *this);
}

TVistaAltFix::TFormObj::~TFormObj() { windows.RemoveHook(form); }

void TVistaAltFix::TFormObj::Message(unsigned message) {
  if (message == kUpdateUiState) needsRepaint = true;
}

TVistaAltFix::TVistaAltFix(IWindowSystem& windows, ISystem& system) : windows_(windows) {
  const std::optional<OsVersion> version = system.Version();
  active_ = version && version->major > 5 && windows.ThemesActive();
  if (active_) windows_.SetIdleHandler(this);
}

TVistaAltFix::~TVistaAltFix() {
  if (active_) windows_.SetIdleHandler(nullptr);
}

void TVistaAltFix::Idle() {
  for (auto& entry : forms_) entry->used = false;
  for (WindowHandle form : windows_.Forms()) {
    bool known = false;
    for (auto& entry : forms_) {
      if (entry->form == form) {
        entry->used = true;
        known = true;
      }
    }
    if (!known) forms_.push_back(std::make_unique<TFormObj>(windows_, form, RepaintAll));
  }
  // Walks backwards, so erasing an entry leaves the indexes still to visit unchanged. Erasing
  // destroys the TFormObj, which removes its hook.
  for (std::size_t i = forms_.size(); i-- > 0;) {
    TFormObj& entry = *forms_[i];
    if (!entry.used) {
      forms_.erase(forms_.begin() + static_cast<std::ptrdiff_t>(i));  // its form has closed
    } else if (entry.needsRepaint) {
      entry.needsRepaint = false;
      RepaintControls(entry.form, entry.repaintAll);
    }
  }
}

// With all set, every window in the tree is repainted. Otherwise only buttons are repainted, and a
// button's children are not visited.
void TVistaAltFix::RepaintControls(WindowHandle window, bool all) {
  if (all) {
    windows_.Repaint(window);
  } else if (windows_.IsButton(window)) {
    windows_.Repaint(window);
    return;
  }
  for (WindowHandle child : windows_.Children(window)) RepaintControls(child, all);
}

}  // namespace qz
