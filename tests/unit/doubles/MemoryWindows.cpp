#include "doubles/MemoryWindows.h"

namespace qz::test {

MemoryControl::MemoryControl(const ControlDesign& design, Control* parent,
                             std::function<bool(const std::string&)> pictureLoader)
    : Control(design, parent), text_(design.text), visible_(design.visible), pictureLoader_(std::move(pictureLoader)) {}

void MemoryControl::ClearItems() {
  items_.clear();
  itemIndex_ = -1;
}

void MemoryControl::SetItemIndex(int index) {
  itemIndex_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
  if (Kind() == ControlKind::ComboEdit || Kind() == ControlKind::ComboList)
    text_ = itemIndex_ >= 0 ? items_[itemIndex_] : std::string();
}

bool MemoryControl::LoadPicture(const std::string& path) {
  if (!pictureLoader_(path)) return false;
  picture_ = path;
  return true;
}

namespace {
class MemoryControlFactory : public IControlFactory {
 public:
  explicit MemoryControlFactory(MemoryWindowSystem& system) : system_(system) {}
  std::unique_ptr<Control> Create(const ControlDesign& design, Control* parent) override {
    auto control = std::make_unique<MemoryControl>(design, parent, [this](const std::string& path) {
      return system_.pictureLoader(path);
    });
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
}

void MemoryWindowSystem::CloseForm() {
  if (open && form->FormCloseQuery()) {
    form->FormClose();
    open = false;
  }
}

}  // namespace qz::test
