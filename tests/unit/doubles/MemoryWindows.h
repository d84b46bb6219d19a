#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/Controls.h"

namespace qz::test {

class MemoryWindowSystem;

// A control that keeps its state in memory.
class MemoryControl : public Control {
 public:
  MemoryControl(const ControlDesign& design, Control* parent, MemoryWindowSystem& system);
  // A control outside a window system: pictures load as the loader says,
  // and the control keeps its own focus.
  MemoryControl(const ControlDesign& design, Control* parent, std::function<bool(const std::string&)> pictureLoader);

  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override {
    text_ = text;
    texts.push_back(text);
  }
  std::vector<std::string> texts;  // every text set, in order
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool Checked() const override { return checked_; }
  void SetChecked(bool checked) override { checked_ = checked; }
  std::vector<std::string> Items() const override { return items_; }
  void ClearItems() override;
  void AddItem(const std::string& item) override { items_.push_back(item); }
  int ItemIndex() const override { return itemIndex_; }
  void SetItemIndex(int index) override;
  bool LoadPicture(const std::string& path) override;
  int Position() const override { return position_; }
  void SetPosition(int position) override {
    position_ = position;
    positions.push_back(position);
  }
  std::vector<int> positions;  // every position set, in order
  void SetFocus() override;
  bool Focused() const override;
  void SetRichText(const std::string& rtf) override { text_ = rtf; }

  const std::string& Picture() const { return picture_; }

 private:
  MemoryWindowSystem* system_ = nullptr;
  std::function<bool(const std::string&)> pictureLoader_;
  bool focused_ = false;  // without a window system
  std::string text_;
  bool visible_;
  bool enabled_ = true;
  bool checked_ = false;
  std::vector<std::string> items_;
  int itemIndex_ = -1;
  int position_ = 0;
  std::string picture_;
};

// The window system in memory: RunForm makes the controls and runs the
// creation handler, then returns, leaving the form "open" for the test to
// drive through its events.
class MemoryWindowSystem : public IWindowSystem {
 public:
  void SetApplicationTitle(const std::string& title) override {
    applicationTitle = title;
    titles.push_back(title);
  }
  int Dpi() override { return dpi; }
  // Makes the controls, runs the creation and activation handlers, then
  // what they posted, and returns with the form open (unless it closed).
  void RunForm(IFormEvents& form, const FormDesign& design) override;
  // Posts the close, as the system posts WM_CLOSE: the form hears it when
  // the posted messages are handled (DispatchPosted).
  void CloseForm() override;
  // The posted close, handled as the message loop or a pump handles it.
  void DispatchPosted();
  // The user closes the window (its close box, Alt+F4): the system sends
  // the close at once.
  void ClickCloseBox();
  void* FormHandle() override { return open ? this : nullptr; }
  std::string FormCaption() override { return caption; }
  void SetFormCaption(const std::string& text) override { caption = text; }

  void SetIdleHandler(IIdleHandler* handler) override { idleHandler = handler; }
  std::vector<WindowHandle> Forms() override {
    return open ? std::vector<WindowHandle>{this} : std::vector<WindowHandle>{};
  }
  void Hook(WindowHandle form, IMessageHook& hook) override { hooks[form] = &hook; }
  void RemoveHook(WindowHandle form) override { hooks.erase(form); }
  std::vector<WindowHandle> Children(WindowHandle) override { return {}; }
  bool IsButton(WindowHandle) override { return false; }
  void Repaint(WindowHandle window) override { repainted.push_back(window); }
  bool ThemesActive() override { return themesActive; }

  // A user's click on a control: checking boxes toggle as the system
  // toggles them, then the form hears of it; what the handler posted is
  // handled after it, as the message loop does.
  void Click(int controlId);
  // A key pressed in the control that has the focus; true when the form
  // took it. Posted messages are handled after it.
  bool Press(FormKey key);
  int FocusedId() const { return focused ? focused->Id() : 0; }

  // Tells whether a picture file loads; by default, one that starts "BM".
  std::function<bool(const std::string&)> pictureLoader = [](const std::string&) { return true; };
  std::map<int, MemoryControl*> controls;  // by id
  std::string applicationTitle;
  std::vector<std::string> titles;  // every title set, in order
  std::string caption;
  bool open = false;
  bool closePosted = false;
  IFormEvents* form = nullptr;
  MemoryControl* focused = nullptr;
  IIdleHandler* idleHandler = nullptr;
  std::map<WindowHandle, IMessageHook*> hooks;
  std::vector<WindowHandle> repainted;
  bool themesActive = true;
  int dpi = 96;
};

}  // namespace qz::test
