#pragma once
// Wizard controls kept in memory for the test programs that run the
// program's logic over the real system services without a window: the
// Win32 tests and the e2e helpers. A control is made on first use; it keeps
// its text, visibility, checked state, items and position.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Controls.h"

namespace qzt {

class HeldControl : public qz::Control {
 public:
  HeldControl() : Control(qz::ControlDesign{}, nullptr) {}
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  bool Visible() const override { return visible; }
  void SetVisible(bool v) override { visible = v; }
  bool Enabled() const override { return true; }
  void SetEnabled(bool) override {}
  bool Checked() const override { return checked; }
  void SetChecked(bool c) override { checked = c; }
  std::vector<std::string> Items() const override { return items; }
  void ClearItems() override { items.clear(); }
  void AddItem(const std::string& item) override { items.push_back(item); }
  int ItemIndex() const override { return -1; }
  void SetItemIndex(int) override {}
  bool LoadPicture(const std::string&) override { return false; }
  int Position() const override { return position; }
  void SetPosition(int p) override { position = p; }
  void SetFocus() override {}

  std::string text;
  bool visible = false, checked = false;
  std::vector<std::string> items;
  int position = 0;
};

struct HeldControls : qz::IFormControls {
  qz::Control& C(int id) override {
    auto& c = controls[id];
    if (!c) c = std::make_unique<HeldControl>();
    return *c;
  }
  std::map<int, std::unique_ptr<HeldControl>> controls;
};

}  // namespace qzt
