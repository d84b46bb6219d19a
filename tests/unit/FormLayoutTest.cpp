// The wizard window laid out at the system's dots per inch, over the
// in-memory controls: at 96 every control stands where the form's table puts
// it; at 120 and 144 positions and sizes grow with the setting, every
// control stays inside its parent and none runs into another.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "WizardHarness.h"
#include "app/FormLayout.h"

namespace qz {
namespace {

using test::WizardHarness;

constexpr int kDpis[] = {96, 120, 144};

// Where a control lies in the window's client area.
Bounds InWindow(const Control& control) {
  Bounds b = control.Design().bounds;
  for (const Control* p = control.Parent(); p; p = p->Parent()) {
    b.left += p->Design().bounds.left;
    b.top += p->Design().bounds.top;
  }
  return b;
}

// The part of a control that the page shows: a combo box's bounds hold
// its dropped list, which opens over the page, below a field 21 pixels high
// at 96 dots per inch.
Bounds Shown(const Control& control, Bounds b, int dpi) {
  if (control.Kind() == ControlKind::ComboList || control.Kind() == ControlKind::ComboEdit)
    b.height = std::min(b.height, ScaleToDpi(21, dpi));
  return b;
}

bool Overlap(const Bounds& a, const Bounds& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// Controls that share a place by design: one of them is shown at a time,
// or one lies in the free area of the other.
bool MayOverlap(const Control& a, const Control& b) {
  // Pictures lie under the texts; the panels of a layout take turns.
  if (a.Kind() == ControlKind::Picture || b.Kind() == ControlKind::Picture) return true;
  if (a.Kind() == ControlKind::Panel && b.Kind() == ControlKind::Panel) return true;
  static const std::pair<int, int> kShared[] = {
      // The text of the picture pages leaves room for the language list,
      // the finish options and the restart choice below it.
      {kIdLabel2, kIdComboLng}, {kIdLabel2, kIdCheckLaunchFile}, {kIdLabel2, kIdCheckViewReadme},
      {kIdLabel2, kIdCheckCustomRun}, {kIdLabel2, kIdRadioGroup1},
      // The restart choice takes the place of the finish options.
      {kIdRadioGroup1, kIdCheckLaunchFile}, {kIdRadioGroup1, kIdCheckViewReadme},
      {kIdRadioGroup1, kIdCheckCustomRun},
      // The licence page's hint or its acceptance box.
      {kIdLabel11, kIdCheckBox1},
      // The hidden scratch list.
      {kIdListBox1, kIdPanel1}, {kIdListBox1, kIdPanel2}};
  for (const auto& [x, y] : kShared)
    if ((a.Id() == x && b.Id() == y) || (a.Id() == y && b.Id() == x)) return true;
  return false;
}

class FormLayoutTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    h.p.windows.dpi = GetParam();
    h.setup = std::string(test::kNoEarlier) + "DialogWelcome=1\r\n";
    ASSERT_TRUE(h.Start());
  }
  WizardHarness h;
};

INSTANTIATE_TEST_SUITE_P(Dpi, FormLayoutTest, ::testing::ValuesIn(kDpis));

// A few controls of each layout, in the window's client area.
struct Placed {
  int id;
  Bounds at[3];  // at 96, 120 and 144 dots per inch
};
constexpr Placed kPlaced[] = {
    {kIdBtnNext, {{331, 328, 75, 23}, {414, 410, 94, 29}, {497, 492, 112, 35}}},
    {kIdLabel1, {{178, 18, 308, 62}, {223, 23, 385, 77}, {267, 27, 462, 93}}},
    {kIdText1, {{24, 10, 409, 16}, {30, 13, 511, 20}, {36, 15, 614, 24}}},
    // In GroupBox1 in P4 in Panel2.
    {kIdEdit1, {{55, 185, 304, 21}, {69, 231, 380, 27}, {83, 278, 456, 31}}},
    {kIdProgressBar1, {{40, 121, 420, 17}, {50, 151, 525, 22}, {60, 182, 630, 25}}},
};

TEST_P(FormLayoutTest, PositionsAndSizesGrowWithTheDotsPerInch) {
  const int dpi = GetParam();
  const int column = static_cast<int>(std::find(std::begin(kDpis), std::end(kDpis), dpi) - std::begin(kDpis));
  const FormDesign window = WizardFormDesign(dpi);
  constexpr int kClient[][2] = {{500, 362}, {625, 453}, {750, 543}};
  EXPECT_EQ(window.clientWidth, kClient[column][0]);
  EXPECT_EQ(window.clientHeight, kClient[column][1]);
  for (const Placed& placed : kPlaced) {
    SCOPED_TRACE(h.C(placed.id).Name());
    const Bounds got = InWindow(h.C(placed.id)), want = placed.at[column];
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
  }
  // At 96 dots per inch nothing moves: every control as the table has it.
  if (dpi != 96) return;
  for (const ControlLayout& layout : WizardFormLayout()) {
    SCOPED_TRACE(layout.design.name);
    const Bounds got = h.C(layout.design.id).Design().bounds, want = layout.design.bounds;
    EXPECT_TRUE(got.left == want.left && got.top == want.top && got.width == want.width && got.height == want.height);
  }
}

TEST_P(FormLayoutTest, EveryControlStaysInsideItsParentAndRunsIntoNoOther) {
  const int dpi = GetParam();
  const FormDesign window = WizardFormDesign(dpi);
  std::vector<const Control*> controls;
  for (const ControlLayout& layout : WizardFormLayout()) controls.push_back(&h.C(layout.design.id));
  for (const Control* control : controls) {
    SCOPED_TRACE(control->Name());
    const Bounds b = Shown(*control, control->Design().bounds, dpi);
    const Control* parent = control->Parent();
    const int width = parent ? parent->Design().bounds.width : window.clientWidth;
    const int height = parent ? parent->Design().bounds.height : window.clientHeight;
    EXPECT_GE(b.left, 0);
    EXPECT_GE(b.top, 0);
    EXPECT_GT(b.width, 0);
    EXPECT_GT(b.height, 0);
    EXPECT_LE(b.left + b.width, width);
    EXPECT_LE(b.top + b.height, height);
    for (const Control* other : controls) {
      if (other == control || other->Parent() != parent || MayOverlap(*control, *other)) continue;
      EXPECT_FALSE(Overlap(b, Shown(*other, other->Design().bounds, dpi))) << "runs into " << other->Name();
    }
  }
}

}  // namespace
}  // namespace qz
