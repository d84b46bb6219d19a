/*
 * Tests TVistaAltFix over an in-memory window tree and a fake system. The fix is active for
 * version 6.0 with themes on, and inactive for 5.1, without themes, or with no known version;
 * while it lives it registers an idle handler. At each idle moment it hooks the current forms and
 * drops the hooks of forms that are gone. A hooked form that gets kUpdateUiState is repainted at
 * the next idle moment, never inside the hook, and only once per change.
 */
#include <gtest/gtest.h>

#include <map>

#include "doubles/FakeRegistrySystem.h"
#include "doubles/MemoryWindows.h"
#include "uifix/VistaAltFix.h"

namespace qz {
namespace {

// Windows as numbers: form 1 holds a panel 10 with a button 11 and a label
// 12, and a check box 13; form 2 holds a button 21.
class TreeWindows : public test::MemoryWindowSystem {
 public:
  static WindowHandle W(std::intptr_t n) { return reinterpret_cast<WindowHandle>(n); }
  std::vector<WindowHandle> Forms() override { return forms; }
  std::vector<WindowHandle> Children(WindowHandle window) override { return children[window]; }
  // Only 11, 13 and 21 count as buttons, so the buttons-only test expects panel 10 and label 12 to
  // be left out.
  bool IsButton(WindowHandle window) override { return window == W(11) || window == W(13) || window == W(21); }

  // Form 2 has children in the map, but it is a form only once a test adds it to this list.
  std::vector<WindowHandle> forms = {W(1)};
  std::map<WindowHandle, std::vector<WindowHandle>> children = {
      {W(1), {W(10), W(13)}}, {W(10), {W(11), W(12)}}, {W(2), {W(21)}}};
};

struct Fixture {
  TreeWindows windows;
  test::FakeSystemQueries system;
};

TEST(VistaAltFixTest, InactiveBeforeVistaOrWithoutThemes) {
  struct Case {
    std::optional<OsVersion> version;
    bool themes;
    bool active;
  } cases[] = {
      {OsVersion{5, 1, 2600, 2}, true, false},
      {OsVersion{6, 0, 6000, 2}, false, false},
      {std::nullopt, true, false},
      {OsVersion{6, 0, 6000, 2}, true, true},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.system.version = c.version;
    f.windows.themesActive = c.themes;
    {
      TVistaAltFix fix(f.windows, f.system);
      EXPECT_EQ(fix.Active(), c.active);
      EXPECT_EQ(f.windows.idleHandler != nullptr, c.active);
    }
    // Leaving the scope destroys the fix, and in every case no idle handler may remain registered.
    EXPECT_EQ(f.windows.idleHandler, nullptr);
  }
}

TEST(VistaAltFixTest, AFormThatGetsTheKeyboardCueChangeIsRepaintedAtTheNextIdleMoment) {
  Fixture f;
  TVistaAltFix fix(f.windows, f.system);
  IIdleHandler& idle = *f.windows.idleHandler;
  // The first idle moment hooks the listed forms.
  idle.Idle();
  ASSERT_EQ(f.windows.hooks.count(TreeWindows::W(1)), 1u);
  f.windows.hooks[TreeWindows::W(1)]->Message(0x0100);  // a key, nothing to do
  idle.Idle();
  EXPECT_TRUE(f.windows.repainted.empty());
  f.windows.hooks[TreeWindows::W(1)]->Message(TVistaAltFix::kUpdateUiState);
  EXPECT_TRUE(f.windows.repainted.empty()) << "never inside the hook";
  idle.Idle();
  const auto W = TreeWindows::W;
  // The whole tree of form 1 is repainted depth first: panel 10 comes before its children 11 and
  // 12, then check box 13.
  EXPECT_EQ(f.windows.repainted, (std::vector<WindowHandle>{W(1), W(10), W(11), W(12), W(13)}));
  f.windows.repainted.clear();
  idle.Idle();
  EXPECT_TRUE(f.windows.repainted.empty()) << "once per change";
}

TEST(VistaAltFixTest, ButtonsOnlyAndFormsThatComeAndGo) {
  Fixture f;
  TVistaAltFix fix(f.windows, f.system);
  fix.RepaintAll = false;
  const auto W = TreeWindows::W;
  f.windows.forms = {W(1), W(2)};
  f.windows.idleHandler->Idle();
  ASSERT_EQ(f.windows.hooks.size(), 2u);
  f.windows.hooks[W(1)]->Message(TVistaAltFix::kUpdateUiState);
  f.windows.hooks[W(2)]->Message(TVistaAltFix::kUpdateUiState);
  f.windows.idleHandler->Idle();
  // The list is walked from its end.
  EXPECT_EQ(f.windows.repainted, (std::vector<WindowHandle>{W(21), W(11), W(13)}));
  f.windows.forms = {W(1)};  // form 2 closed
  f.windows.idleHandler->Idle();
  // After form 2 leaves Forms, the next idle moment drops its hook and keeps the hook of form 1.
  EXPECT_EQ(f.windows.hooks.count(W(2)), 0u);
  EXPECT_EQ(f.windows.hooks.count(W(1)), 1u);
}

}  // namespace
}  // namespace qz
