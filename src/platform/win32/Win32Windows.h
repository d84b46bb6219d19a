#pragma once
#include "platform/Controls.h"

namespace qz {

// The font of a style at a number of dots per inch, as the form's controls
// are given it (an HFONT, which the caller deletes).
void* CreateFormFont(FontStyle style, int dpi);

// Where an item of a radio group lies in the group, at a number of dots per
// inch: one under the other, below the frame's caption.
Bounds RadioItemBounds(int groupWidth, int index, int dpi);

// The wizard window and its controls as real Win32 windows.
class Win32WindowSystem : public IWindowSystem {
 public:
  Win32WindowSystem();
  ~Win32WindowSystem() override;
  void SetApplicationTitle(const std::string& title) override;
  int Dpi() override;
  void RunForm(IFormEvents& form, const FormDesign& design) override;
  void CloseForm() override;
  void* FormHandle() override;
  std::string FormCaption() override;
  void SetFormCaption(const std::string& caption) override;

  void SetIdleHandler(IIdleHandler* handler) override;
  std::vector<WindowHandle> Forms() override;
  void Hook(WindowHandle form, IMessageHook& hook) override;
  void RemoveHook(WindowHandle form) override;
  std::vector<WindowHandle> Children(WindowHandle window) override;
  bool IsButton(WindowHandle window) override;
  void Repaint(WindowHandle window) override;
  bool ThemesActive() override;

  // Gives a waiting message to the form's keyboard handling (Enter, Escape,
  // Tab, Alt and the underlined letter) before it is dispatched; true when
  // the form took it. Every loop that handles the program's messages asks
  // it, so that the keys also work while a long operation pumps.
  bool TakeKey(void* message);

  // Used by the window procedure.
  struct State;

 private:
  State* state_;
};

}  // namespace qz
