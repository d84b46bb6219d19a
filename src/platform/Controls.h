#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace qz {

enum class ControlKind {
  Button,
  Label,
  Edit,
  ComboList,  // drop-down list
  ComboEdit,  // editable combo box
  CheckBox,
  RadioGroup,
  Panel,
  Picture,  // a bitmap stretched to the control's size; the design text names
            // a bitmap built into the program, if any
  RichEdit,
  Memo,
  ProgressBar,
  ListBox,
  GroupBox,
  Separator,  // an etched horizontal line
};

enum class FontStyle {
  Normal,  // the window's font
  Bold,    // the window's font, bold
  Title,   // bold, 13 pixels high
};

// Keys that the form handles itself before a control sees them.
enum class FormKey {
  Enter,
  Escape,
  Tab,
  ShiftTab,
};

struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// What a control's text is drawn on.
enum class Background {
  Face,         // the window's face colour
  White,        // white, as the page pictures' free area
  Transparent,  // the pictures beneath the control show through
};

// The dots per inch that the window's sizes are given in, and a length of
// that scale at another: the form is laid out at 96 and grows with the
// system's setting.
inline constexpr int kDesignDpi = 96;
constexpr int ScaleToDpi(int length, int dpi) { return (length * dpi + kDesignDpi / 2) / kDesignDpi; }

struct ControlDesign {
  ControlKind kind = ControlKind::Label;
  int id = 0;
  const char* name = "";  // the form name, as BtnNext
  Bounds bounds;
  const char* text = "";
  bool visible = true;
  Background background = Background::Face;
  FontStyle font = FontStyle::Normal;
};

// A control of the wizard window: its text, visibility, enabled and
// checked state, items and selection. The window logic only speaks to
// controls through this; one back-end binds real windows, one keeps the
// state in memory for the tests.
class Control {
 public:
  explicit Control(ControlDesign design, Control* parent) : design_(std::move(design)), parent_(parent) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const char* Name() const { return design_.name; }
  const ControlDesign& Design() const { return design_; }
  int Id() const { return design_.id; }
  ControlKind Kind() const { return design_.kind; }
  Control* Parent() const { return parent_; }

  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;

  virtual std::vector<std::string> Items() const = 0;
  virtual void ClearItems() = 0;
  virtual void AddItem(const std::string& item) = 0;
  virtual int ItemIndex() const = 0;  // -1: none
  virtual void SetItemIndex(int index) = 0;

  // Loads a bitmap file into a picture; false when it cannot be loaded.
  virtual bool LoadPicture(const std::string& path) = 0;

  // The position of a progress bar (0 to 100).
  virtual int Position() const = 0;
  virtual void SetPosition(int position) = 0;

  // Whether the control can take the keyboard focus: it and every parent
  // are visible and enabled.
  bool CanFocus() const {
    for (const Control* c = this; c; c = c->parent_)
      if (!c->Visible() || !c->Enabled()) return false;
    return true;
  }
  virtual void SetFocus() = 0;

  // Whether the control (or a window inside it) has the keyboard focus.
  virtual bool Focused() const { return false; }
  // Replaces the contents of a rich-text box with a document in rich text
  // format.
  virtual void SetRichText(const std::string& rtf) { SetText(rtf); }

 protected:
  ControlDesign design_;
  Control* parent_;
};

// The controls of a form, by their identifiers.
class IFormControls {
 public:
  virtual ~IFormControls() = default;
  virtual Control& C(int controlId) = 0;
};

class IControlFactory {
 public:
  virtual ~IControlFactory() = default;
  virtual std::unique_ptr<Control> Create(const ControlDesign& design, Control* parent) = 0;
};

// What the window system tells the form.
class IFormEvents {
 public:
  virtual ~IFormEvents() = default;
  // The window exists; its controls are made now, before FormCreate.
  virtual void CreateControls(IControlFactory& factory) = 0;
  virtual void FormCreate() = 0;
  virtual void FormActivate() = 0;
  // Whether the window may close.
  virtual bool FormCloseQuery() = 0;
  // The window closes.
  virtual void FormClose() = 0;
  virtual void Clicked(int controlId) = 0;
  // The user changed the selection of a list control (not raised when the
  // program sets it).
  virtual void Changed(int controlId) = 0;
  // A key pressed while the control had the focus; true when the form took
  // it (the control then does not see it).
  virtual bool KeyPressed(int, FormKey) { return false; }
};

// Told each time the application has handled every waiting message.
class IIdleHandler {
 public:
  virtual ~IIdleHandler() = default;
  virtual void Idle() = 0;
};

// Told of the messages that a hooked form received, after the form's own
// window procedure handled them.
class IMessageHook {
 public:
  virtual ~IMessageHook() = default;
  virtual void Message(unsigned message) = 0;
};

struct FormDesign {
  std::string windowClass;
  std::string caption;
  int clientWidth = 0;
  int clientHeight = 0;
};

class IWindowSystem {
 public:
  virtual ~IWindowSystem() = default;
  virtual void SetApplicationTitle(const std::string& title) = 0;
  // The system's dots per inch, which the form's layout and fonts follow.
  virtual int Dpi() = 0;
  // Creates the form's window (its controls, then FormCreate), shows it
  // and handles its messages until it is closed. Returns when the window
  // is gone.
  virtual void RunForm(IFormEvents& form, const FormDesign& design) = 0;
  // Asks the form's window to close, as its close box does.
  virtual void CloseForm() = 0;
  virtual void* FormHandle() = 0;
  virtual std::string FormCaption() = 0;
  virtual void SetFormCaption(const std::string& caption) = 0;

  // The application's idle moments; null detaches the handler.
  virtual void SetIdleHandler(IIdleHandler* handler) = 0;
  // The application's open forms (top-level windows of its own classes).
  virtual std::vector<WindowHandle> Forms() = 0;
  // Puts a hook behind a form's window procedure; it holds until the form
  // is destroyed or RemoveHook is called.
  virtual void Hook(WindowHandle form, IMessageHook& hook) = 0;
  virtual void RemoveHook(WindowHandle form) = 0;
  // The direct child windows of a window, in their order.
  virtual std::vector<WindowHandle> Children(WindowHandle window) = 0;
  // A push button, check box or radio button.
  virtual bool IsButton(WindowHandle window) = 0;
  // Repaints a window (not its children) at once.
  virtual void Repaint(WindowHandle window) = 0;
  // Whether visual themes are in use for the application.
  virtual bool ThemesActive() = 0;
};

}  // namespace qz
