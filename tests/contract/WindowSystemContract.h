#pragma once
// How the window system closes the form, as one table for the in-memory
// window system (natively) and the real one (under Wine, on a display):
// CloseForm only posts the close, which the form hears at the next look into
// the queue (the program's pump, or the message loop when the handler
// returns); the form's close query may refuse it, and a granted close
// closes the window once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/MessagePump.h"

namespace qz::contract {

class CloseProbeForm : public IFormEvents {
 public:
  CloseProbeForm(IWindowSystem& windows, IMessagePump& pump) : windows_(windows), pump_(pump) {}

  void CreateControls(IControlFactory&) override {}
  void FormCreate() override { events.push_back("create"); }
  void FormActivate() override {
    if (activated_) return;
    activated_ = true;
    windows_.CloseForm();
    events.push_back("CloseForm returned");
    pump_.ProcessMessages();  // the close is heard here, and refused
    events.push_back("pumped");
    allowClose_ = true;
    windows_.CloseForm();
    events.push_back("activation handled");  // the loop hears this one
  }
  bool FormCloseQuery() override {
    events.push_back(allowClose_ ? "query: yes" : "query: no");
    return allowClose_;
  }
  void FormClose() override { events.push_back("close"); }
  void Clicked(int) override {}
  void Changed(int) override {}

  std::vector<std::string> events;

 private:
  IWindowSystem& windows_;
  IMessagePump& pump_;
  bool activated_ = false;
  bool allowClose_ = false;
};

inline void FormClosesAsWindowsClosesIt(IWindowSystem& windows, IMessagePump& pump) {
  CloseProbeForm form(windows, pump);
  windows.RunForm(form, FormDesign{"QZCloseProbe", "Close probe", 200, 100});
  EXPECT_EQ(form.events, (std::vector<std::string>{"create", "CloseForm returned", "query: no", "pumped",
                                                    "activation handled", "query: yes", "close"}));
  EXPECT_EQ(windows.FormHandle(), nullptr) << "the window is gone";
  windows.CloseForm();  // no window: nothing happens
  EXPECT_EQ(form.events.size(), 7u);
}

}  // namespace qz::contract
