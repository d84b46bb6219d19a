/*
 * Describes every control of the wizard window as one constant table, built at compile time with
 * c(), which also picks each control's background from its parent and kind. WizardFormLayout hands
 * out that table as it stands; ScaledFormLayout copies it and converts each control's bounds for a
 * given DPI; WizardFormDesign gives the window's client size at the same DPI. ScaledFormLayout
 * finds a parent's position only among controls it has already passed, so every parent must come
 * before its children in the table.
 */
#include "app/FormLayout.h"

#include "model/ControlIds.h"

namespace qz {

namespace {

using K = ControlKind;

// The design size in pixels: the pages fill the top 314 rows, and the separator and buttons fill
// the rest (the buttons end at 328 + 23 = 351).
constexpr int kClientWidth = 500;
constexpr int kClientHeight = 362;

// Builds one table entry and derives its background, so no entry states one by hand.
constexpr ControlLayout c(K kind, int id, const char* name, int parent, Bounds bounds, const char* text = "",
                          bool visible = true, FontStyle font = FontStyle::Normal) {
  // The picture page and the header band: their texts lie on the pictures,
  // the other controls there on white.
  const bool onPictures = parent == kIdPanel1 || (parent == kIdPanel2 && kind != K::Panel);
  // Worked cases: Label1 on Panel1 is transparent over the picture; CheckLaunchFile on Panel1 is
  // white; Image2 on Panel2 is white; P1 is a Panel on Panel2 and gets the face colour; Label4
  // sits on P1, which is neither picture panel, so it also gets the face colour.
  const Background background =
      !onPictures ? Background::Face : kind == K::Label ? Background::Transparent : Background::White;
  return ControlLayout{ControlDesign{kind, id, name, bounds, text, visible, background, font}, parent};
}

// Labels reach down to the next control below them (or the bottom of their
// page), so that a text that wraps has all the room the page leaves it.
constexpr ControlLayout kLayout[] = {
    // Full-page layout: language, welcome and finish pages.
    c(K::Panel, kIdPanel1, "Panel1", 0, {0, 0, 500, 314}),
    c(K::Label, kIdLabel1, "Label1", kIdPanel1, {178, 18, 308, 62}, "Welcome to the Setup Wizard", true,
      FontStyle::Title),
    c(K::Label, kIdLabel2, "Label2", kIdPanel1, {178, 80, 308, 217}, "This program will install"),
    c(K::ComboList, kIdComboLng, "ComboLng", kIdPanel1, {178, 102, 308, 200}, "", false),
    c(K::CheckBox, kIdCheckLaunchFile, "CheckLaunchFile", kIdPanel1, {178, 184, 308, 17}, "", false),
    c(K::CheckBox, kIdCheckViewReadme, "CheckViewReadme", kIdPanel1, {178, 208, 308, 17}, "", false),
    c(K::CheckBox, kIdCheckCustomRun, "CheckCustomRun", kIdPanel1, {178, 232, 308, 17}, "", false),
    c(K::RadioGroup, kIdRadioGroup1, "RadioGroup1", kIdPanel1, {178, 184, 308, 73}, "Restart", false),
    c(K::Picture, kIdImage1, "Image1", kIdPanel1, {0, 0, 500, 314}),
    // Inner-page layout: header and the bodies P1 to P7.
    c(K::Panel, kIdPanel2, "Panel2", 0, {0, 0, 500, 314}, "", false),
    c(K::Label, kIdText1, "Text1", kIdPanel2, {24, 10, 409, 16}, "", true, FontStyle::Bold),
    c(K::Label, kIdText2, "Text2", kIdPanel2, {40, 26, 393, 32}),
    c(K::Picture, kIdImage2, "Image2", kIdPanel2, {1, 1, 498, 55}),
    // A picture without a bitmap is white: the band behind the header.
    c(K::Picture, kIdHeaderBand, "Bevel2", kIdPanel2, {0, 0, 500, 58}),
    c(K::Separator, kIdHeaderLine, "Bevel3", kIdPanel2, {0, 58, 500, 2}),
    c(K::Panel, kIdP1, "P1", kIdPanel2, {0, 65, 500, 240}, "", false),
    c(K::Label, kIdLabel4, "Label4", kIdP1, {40, 8, 420, 40}),
    c(K::RichEdit, kIdRichEdit1, "RichEdit1", kIdP1, {40, 48, 420, 161}),
    c(K::Label, kIdLabel11, "Label11", kIdP1, {40, 213, 420, 27}),
    c(K::CheckBox, kIdCheckBox1, "CheckBox1", kIdP1, {40, 220, 420, 17}, "I accept the agreement"),
    c(K::Panel, kIdP2, "P2", kIdPanel2, {0, 65, 500, 240}, "", false),
    c(K::Label, kIdLabel18, "Label18", kIdP2, {40, 8, 420, 32},
      "When you are ready to continue with Setup, click Next."),
    c(K::RichEdit, kIdRichEdit2, "RichEdit2", kIdP2, {40, 40, 420, 193}),
    c(K::Panel, kIdP3, "P3", kIdPanel2, {0, 65, 500, 240}, "", false),
    c(K::Label, kIdLabel5, "Label5", kIdP3, {40, 8, 420, 32}),
    c(K::Label, kIdLUser, "LUser", kIdP3, {40, 40, 420, 16}, "User:"),
    c(K::Edit, kIdEUser, "EUser", kIdP3, {40, 56, 420, 21}),
    c(K::Label, kIdLCompany, "LCompany", kIdP3, {40, 88, 420, 16}, "Company:"),
    c(K::Edit, kIdECompany, "ECompany", kIdP3, {40, 104, 420, 21}),
    c(K::Label, kIdLCustomInfo, "LCustomInfo", kIdP3, {40, 136, 420, 16}),
    c(K::Edit, kIdECustomInfo, "ECustomInfo", kIdP3, {40, 152, 420, 21}),
    c(K::Panel, kIdP4, "P4", kIdPanel2, {0, 65, 500, 240}, "", false),
    c(K::Picture, kIdImage5, "Image5", kIdP4, {40, 8, 37, 37}, "IMAGE5"),
    c(K::Label, kIdLabel10, "Label10", kIdP4, {96, 10, 361, 46}),
    c(K::Label, kIdLabel6, "Label6", kIdP4, {40, 56, 420, 40}),
    c(K::GroupBox, kIdGroupBox1, "GroupBox1", kIdP4, {40, 96, 420, 63}, "Destination folder"),
    c(K::Edit, kIdEdit1, "Edit1", kIdGroupBox1, {15, 24, 304, 21}),
    c(K::Button, kIdButton4, "Button4", kIdGroupBox1, {331, 23, 75, 23}, "Browse..."),
    c(K::Label, kIdLSpaceRequired, "LSpaceRequired", kIdP4, {40, 200, 420, 24}),
    c(K::Label, kIdLSpaceFree, "LSpaceFree", kIdP4, {40, 224, 420, 16}),
    c(K::Panel, kIdP5, "P5", kIdPanel2, {0, 65, 500, 240}, "", false),
    c(K::Picture, kIdImage3, "Image3", kIdP5, {40, 8, 45, 39}, "IMAGE3"),
    c(K::Label, kIdLabel3, "Label3", kIdP5, {96, 5, 361, 59}),
    c(K::ComboEdit, kIdComboBox1, "ComboBox1", kIdP5, {40, 64, 420, 200}),
    c(K::CheckBox, kIdCheckBox2, "CheckBox2", kIdP5, {40, 96, 420, 17}, "Don't create a Start Menu folder"),
    c(K::CheckBox, kIdCheckBox3, "CheckBox3", kIdP5, {40, 144, 420, 17}, "Create a Desktop icon", false),
    c(K::CheckBox, kIdCheckBox4, "CheckBox4", kIdP5, {40, 176, 420, 17}, "Create a Quick Launch icon", false),
    c(K::CheckBox, kIdCheckBox5, "CheckBox5", kIdP5, {40, 200, 420, 17}, "Associate product with file type",
      false),
    c(K::Panel, kIdP6, "P6", kIdPanel2, {0, 65, 500, 240}, "", false),
    c(K::Label, kIdLabel7, "Label7", kIdP6, {40, 8, 420, 40}),
    c(K::Memo, kIdMemo1, "Memo1", kIdP6, {40, 48, 420, 185}),
    c(K::Panel, kIdP7, "P7", kIdPanel2, {0, 65, 500, 240}, "", false),
    c(K::Label, kIdLabel8, "Label8", kIdP7, {40, 8, 420, 24}, "Extracting files..."),
    c(K::Label, kIdLabel14, "Label14", kIdP7, {40, 32, 420, 24}),
    c(K::ProgressBar, kIdProgressBar1, "ProgressBar1", kIdP7, {40, 56, 420, 17}),
    // The frame below the pages.
    c(K::Separator, kIdSeparator, "Bevel1", 0, {0, 314, 500, 2}),
    c(K::Button, kIdBtnBack, "BtnBack", 0, {256, 328, 75, 23}, "< &Back", false),
    c(K::Button, kIdBtnNext, "BtnNext", 0, {331, 328, 75, 23}, "&Next >"),
    c(K::Button, kIdBtnCancel, "BtnCancel", 0, {415, 328, 75, 23}, "&Cancel"),
    c(K::ListBox, kIdListBox1, "ListBox1", 0, {0, 0, 10, 10}, "", false),
};

}  // namespace

// The span views the static table, so it stays valid for the whole run; its positions are unscaled
// design pixels.
std::span<const ControlLayout> WizardFormLayout() { return kLayout; }

std::vector<ControlLayout> ScaledFormLayout(int dpi) {
  // Every edge is scaled where it lies in the window, then taken back into
  // its parent: controls that touch keep touching and none grows into
  // another through rounding.
  struct Origin {
    // A control already placed, with its position in unscaled window coordinates.
    int id, left, top;
  };
  std::vector<Origin> origins;
  std::vector<ControlLayout> layout(std::begin(kLayout), std::end(kLayout));
  for (ControlLayout& control : layout) {
    // The window itself (parent 0), or a parent not yet in the list, counts as origin 0, 0.
    Origin parent{0, 0, 0};
    for (const Origin& origin : origins)
      if (origin.id == control.parentId) parent = origin;
    Bounds& b = control.design.bounds;
    // Absolute unscaled position, for example Edit1: 0 (Panel2) + 0 (P4) + 40 (GroupBox1) + 15 =
    // left 55, and 0 + 65 + 96 + 24 = top 185.
    const int left = parent.left + b.left, top = parent.top + b.top;
    const int scaledLeft = ScaleToDpi(left, dpi), scaledTop = ScaleToDpi(top, dpi);
    // The unscaled position is kept, so children add design pixels and the scaling happens once,
    // on the sum, never on already scaled values.
    origins.push_back({control.design.id, left, top});
    // Each size is a difference of two scaled edges. BtnBack's right edge (256 + 75) and BtnNext's
    // left edge are both 331 before scaling, so both become ScaleToDpi(331) and the buttons still
    // touch.
    b = {scaledLeft - ScaleToDpi(parent.left, dpi), scaledTop - ScaleToDpi(parent.top, dpi),
         ScaleToDpi(left + b.width, dpi) - scaledLeft, ScaleToDpi(top + b.height, dpi) - scaledTop};
  }
  return layout;
}

FormDesign WizardFormDesign(int dpi) {
  // Scaled with the same function as the controls, so the 500-wide panels still span the whole
  // client area.
  return FormDesign{kWizardWindowClass, "Setup", ScaleToDpi(kClientWidth, dpi), ScaleToDpi(kClientHeight, dpi)};
}

}  // namespace qz
