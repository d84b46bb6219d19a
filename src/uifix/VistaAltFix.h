#pragma once
#include <memory>
#include <vector>

#include "platform/Controls.h"

namespace qz {

class ISystem;

// Makes the accelerator underlines appear on Windows Vista and later with
// visual themes, where controls do not always repaint when the keyboard
// cues are switched on (as when Alt is pressed): every open form of the
// application is hooked, a form that receives the keyboard-cue change is
// marked, and its controls are repainted at the application's next idle
// moment. Does nothing on older Windows or without themes.
class TVistaAltFix : private IIdleHandler {
 public:
  TVistaAltFix(IWindowSystem& windows, ISystem& system);
  ~TVistaAltFix() override;
  TVistaAltFix(const TVistaAltFix&) = delete;
  TVistaAltFix& operator=(const TVistaAltFix&) = delete;

  // true: every windowed control of a marked form is repainted; false:
  // only its push buttons, check boxes and radio buttons.
  bool RepaintAll = true;
  bool Active() const { return active_; }

  static constexpr unsigned kUpdateUiState = 0x0128;  // WM_UPDATEUISTATE

 private:
  // One hooked form.
  struct TFormObj : IMessageHook {
    TFormObj(IWindowSystem& windows, WindowHandle form, bool repaintAll);
    ~TFormObj() override;
    void Message(unsigned message) override;

    IWindowSystem& windows;
    WindowHandle form;
    bool repaintAll;
    bool used = true;
    bool needsRepaint = false;
  };

  void Idle() override;
  void RepaintControls(WindowHandle window, bool all);

  IWindowSystem& windows_;
  bool active_ = false;
  std::vector<std::unique_ptr<TFormObj>> forms_;
};

}  // namespace qz
