/*
 * Keeps form controls and a form's window in memory so tests can drive a form without a real
 * window. A MemoryControl made with a window system shares that system's focus and picture loader;
 * one made without keeps its own focus flag and loader. The factory records each control it
 * creates in the system's id map, which Click uses. RunForm, Click and Press each call the form's
 * handlers and then DispatchPosted, so a close posted by CloseForm reaches the form only
 * afterwards; ClickCloseBox closes at once.
 */
#include "doubles/MemoryWindows.h"

namespace qz::test {

MemoryControl::MemoryControl(const ControlDesign& design, Control* parent, MemoryWindowSystem& system)
    : Control(design, parent), system_(&system), text_(design.text), visible_(design.visible) {}

MemoryControl::MemoryControl(const ControlDesign& design, Control* parent,
                             std::function<bool(const std::string&)> pictureLoader)
    : Control(design, parent), pictureLoader_(std::move(pictureLoader)), text_(design.text), visible_(design.visible) {}

void MemoryControl::ClearItems() {
  items_.clear();
  itemIndex_ = -1;
}

void MemoryControl::SetItemIndex(int index) {
  // Any index outside the items becomes -1, e.g. 3 with three items; combo boxes then show the
  // chosen item's text, or empty text for -1.
  itemIndex_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
  if (Kind() == ControlKind::ComboEdit || Kind() == ControlKind::ComboList)
    text_ = itemIndex_ >= 0 ? items_[itemIndex_] : std::string();
}

bool MemoryControl::LoadPicture(const std::string& path) {
  // The path is stored only when the load succeeds, so a failed load keeps the earlier picture.
  if (!(system_ ? system_->pictureLoader(path) : pictureLoader_(path))) return false;
  picture_ = path;
  return true;
}

void MemoryControl::SetFocus() {
  if (system_)
    system_->focused = this;
  else
    focused_ = true;
}

bool MemoryControl::Focused() const { return system_ ? system_->focused == this : focused_; }

namespace {
class MemoryControlFactory : public IControlFactory {
 public:
  explicit MemoryControlFactory(MemoryWindowSystem& system) : system_(system) {}
  std::unique_ptr<Control> Create(const ControlDesign& design, Control* parent) override {
    auto control = std::make_unique<MemoryControl>(design, parent, system_);
    // The map holds a raw pointer while the caller owns the control; a repeated id replaces the
    // earlier entry.
    system_.controls[design.id] = control.get();
    return control;
  }

 private:
  MemoryWindowSystem& system_;
};
}  // namespace

void MemoryWindowSystem::RunForm(IFormEvents& events, const FormDesign& design) {
  form = &events;
  caption = design.caption;
  MemoryControlFactory factory(*this);
  events.CreateControls(factory);
  events.FormCreate();
  open = true;
  events.FormActivate();
  DispatchPosted();
}

void MemoryWindowSystem::CloseForm() {
  if (open) closePosted = true;
}

void MemoryWindowSystem::DispatchPosted() {
  // Loops because a handler run by the close may post another close.
  while (closePosted) {
    closePosted = false;
    ClickCloseBox();
  }
}

void MemoryWindowSystem::ClickCloseBox() {
  // A false FormCloseQuery leaves the form open and the focus unchanged.
  if (open && form->FormCloseQuery()) {
    form->FormClose();
    open = false;
    focused = nullptr;
  }
}

void MemoryWindowSystem::Click(int controlId) {
  // at throws for an id that no created control has.
  MemoryControl& control = *controls.at(controlId);
  if (control.Kind() == ControlKind::CheckBox) control.SetChecked(!control.Checked());
  form->Clicked(controlId);
  DispatchPosted();
}

bool MemoryWindowSystem::Press(FormKey key) {
  // With no focused control, the form gets id 0.
  const bool taken = form->KeyPressed(FocusedId(), key);
  DispatchPosted();
  return taken;
}

}  // namespace qz::test
