// The keyboard-cue repaint over the real window system, with the prefix's
// visual theme on: a form of a few controls is shown, the form is told of
// the cue change that Alt brings, and its controls must be painted again at
// the next idle moment. Needs a display (the display pass of test-win32).
#include <windows.h>

#include <map>
#include <string>

#include "TestSupport.h"
#include "platform/win32/Win32SystemQueries.h"
#include "platform/win32/Win32Windows.h"
#include "uifix/VistaAltFix.h"

namespace {

using namespace qzt;

// Paints of each control, counted behind its window procedure.
std::map<HWND, int> g_paints;
std::map<HWND, WNDPROC> g_previous;
std::map<HWND, std::string> g_classes;  // taken while the windows exist

LRESULT CALLBACK CountPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) ++g_paints[window];
  return CallWindowProcA(g_previous[window], window, message, wParam, lParam);
}

void CountPaintsOf(HWND window) {
  char name[32] = {};
  GetClassNameA(window, name, sizeof name);
  g_classes[window] = name;
  g_previous[window] =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountPaints)));
}

enum Id { kButton = 1, kEdit, kCheck, kLabel };

class CueForm : public qz::IFormEvents {
 public:
  explicit CueForm(qz::Win32WindowSystem& windows) : windows_(windows) {}

  void CreateControls(qz::IControlFactory& factory) override {
    using qz::ControlKind;
    const qz::ControlDesign designs[] = {
        {ControlKind::Button, kButton, "Btn", {10, 10, 75, 23}, "&Next"},
        {ControlKind::Edit, kEdit, "Edit", {10, 40, 200, 21}, "C:\\Program Files"},
        {ControlKind::CheckBox, kCheck, "Check", {10, 70, 200, 17}, "&Desktop icon"},
        {ControlKind::Label, kLabel, "Label", {10, 100, 200, 13}, "A label"},
    };
    for (const qz::ControlDesign& design : designs) controls_.push_back(factory.Create(design, nullptr));
  }
  void FormCreate() override {}
  void FormActivate() override {
    if (started_) return;
    started_ = true;
    form_ = static_cast<HWND>(windows_.FormHandle());
    for (HWND child = GetWindow(form_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) CountPaintsOf(child);
    // Let the first paints happen, then switch the cues as Alt does.
    SetTimer(nullptr, 0, 300, Step);
  }
  bool FormCloseQuery() override { return true; }
  void FormClose() override {}
  void Clicked(int) override {}
  void Changed(int) override {}

  static inline CueForm* current = nullptr;
  std::map<HWND, int> paintsBefore, paintsAfter;
  bool themed = false;

 private:
  static void CALLBACK Step(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    CueForm& form = *current;
    if (form.step_++ == 0) {
      form.paintsBefore = g_paints;
      // What Windows sends the form when Alt is pressed. Wine keeps no
      // keyboard-cue state (its DefWindowProc answers WM_CHANGEUISTATE
      // with nothing), so the test sends it itself.
      SendMessageA(form.form_, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
      SetTimer(nullptr, 0, 300, Step);
    } else {
      form.paintsAfter = g_paints;
      form.windows_.CloseForm();
    }
  }

  qz::Win32WindowSystem& windows_;
  std::vector<std::unique_ptr<qz::Control>> controls_;
  HWND form_ = nullptr;
  bool started_ = false;
  int step_ = 0;
};

enum class Fix { None, RepaintAll, ButtonsOnly };

// Runs the form; the paints of each kind of control after the cue change.
std::map<std::string, int> RepaintsAfterTheCueChange(Fix mode) {
  g_paints.clear();
  g_previous.clear();
  g_classes.clear();
  qz::Win32WindowSystem windows;
  qz::Win32SystemQueries system;
  CueForm form(windows);
  CueForm::current = &form;
  std::unique_ptr<qz::TVistaAltFix> fix;
  if (mode != Fix::None) {
    fix = std::make_unique<qz::TVistaAltFix>(windows, system);
    fix->RepaintAll = mode == Fix::RepaintAll;
    EXPECT_TRUE(fix->Active());
  }
  windows.RunForm(form, {"QZCueTestForm", "Cue test", 300, 140});
  std::map<std::string, int> repaints;
  for (const auto& [window, after] : form.paintsAfter) {
    const auto before = form.paintsBefore.find(window);
    repaints[g_classes[window]] += after - (before == form.paintsBefore.end() ? 0 : before->second);
  }
  return repaints;
}

class Win32KeyboardCueDisplayTest : public ::testing::Test {};

TEST_F(Win32KeyboardCueDisplayTest, TheControlsArePaintedAgainWhenTheCuesAppear) {
  qz::Win32WindowSystem windows;
  ASSERT_TRUE(windows.ThemesActive()) << "the prefix's visual theme is off";
  const auto count = [](const std::map<std::string, int>& paints, const char* name) {
    const auto it = paints.find(name);
    return it == paints.end() ? 0 : it->second;
  };
  // Without the repaint nothing is painted for the change (under Wine,
  // where the controls are not told of it).
  const auto plain = RepaintsAfterTheCueChange(Fix::None);
  for (const char* name : {"Button", "Edit", "Static"}) EXPECT_EQ(count(plain, name), 0) << name;
  // Every control of the form, or only its buttons and check boxes.
  const auto all = RepaintsAfterTheCueChange(Fix::RepaintAll);
  for (const char* name : {"Button", "Edit", "Static"}) EXPECT_GT(count(all, name), 0) << name;
  const auto buttons = RepaintsAfterTheCueChange(Fix::ButtonsOnly);
  EXPECT_GE(count(buttons, "Button"), 2);  // the push button and the check box
  EXPECT_EQ(count(buttons, "Edit"), 0);
  EXPECT_EQ(count(buttons, "Static"), 0);
}

}  // namespace
