/*
 * Handles the wizard's navigation. Next checks the current page (user information, destination,
 * Start-menu folder), logs its choices and hands the step to ShowPage. Back steps the other way,
 * and ShowPage skips pages that are switched off. The smaller handlers react to Browse, the
 * licence box and the Start-menu box. ResolveKey maps keys to a focus move or a button to click.
 * Every handler reads and writes controls through Wizard::C and the page number in the wizard's
 * state, and FormatSize and GetDriveFreeSpace produce the size texts shown on the destination
 * page.
 */
#include "app/Navigation.h"

#include "model/ControlIds.h"
#include "app/FormLayout.h"
#include "app/Pages.h"
#include "app/Wizard.h"
#include "platform/NumberText.h"

namespace qz {

namespace {
// The order of this table is the order the page shows, checks and focuses the fields.
constexpr UserField kUserFields[] = {
    {kIdLUser, kIdEUser, SetupKey::InfoUserName, SetupKey::InfoUserNameReq},
    {kIdLCompany, kIdECompany, SetupKey::InfoCompany, SetupKey::InfoCompanyReq},
    {kIdLCustomInfo, kIdECustomInfo, SetupKey::InfoCustom, SetupKey::InfoCustomReq},
};
}  // namespace

std::span<const UserField> UserFields() { return kUserFields; }

namespace {

// A required field left empty takes the focus; blanks count as filled.
bool UserInfoComplete(Wizard& w) {
  // A field blocks Next only when it is both shown and required. The first such empty field gets
  // the focus and stops the check.
  for (const UserField& field : UserFields()) {
    if (w.Config().Flag(field.shown) && w.Config().Flag(field.required) && w.C(field.edit).Text().empty()) {
      w.FocusIfPossible(field.edit);
      return false;
    }
  }
  return true;
}

// The destination's drive exists and has room for the files.
bool DestinationAcceptable(Wizard& w) {
  const std::string destination = w.C(kIdEdit1).Text();
  // The first two characters must name an existing directory, for example "C:" from
  // "C:\Programs\App". A path without a drive, or with a drive that is missing, gets the message
  // of key 1 and the focus on the edit box.
  if (destination.size() > 1 && w.platform.files.DirectoryExists(destination.substr(0, 2))) {
    // When the free space is unknown it is 0, which fails the check unless the files need no room
    // at all.
    const std::int64_t free = GetDriveFreeSpace(w.platform.files, destination[0]);
    if (free >= w.Config().FilesSize()) return true;
    // The free-space label is refreshed before the warning, so the user sees why the drive was
    // refused; the focus then goes to Browse.
    ShowFreeSpace(w, free);
    w.Warn(w.macros.Expand(w.Formatted("DestinationFolder", 7, destination.substr(0, 2))));
    w.FocusIfPossible(kIdButton4);
    return false;
  }
  w.Warn(w.Expanded("DestinationFolder", 1));
  w.FocusIfPossible(kIdEdit1);
  return false;
}

// Next is refused while the Start-menu folder box is empty.
bool StartMenuFolderNamed(Wizard& w) {
  if (!w.C(kIdComboBox1).Text().empty()) return true;
  w.Warn(w.Expanded("ShortcutsFolder", 0));
  w.FocusIfPossible(kIdComboBox1);
  return false;
}

// The kinds that Tab can stop at. Labels, panels, pictures, separators, the group box, the
// progress bar and the list box never take the focus this way.
bool IsTabStop(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button:
    case ControlKind::Edit:
    case ControlKind::ComboList:
    case ControlKind::ComboEdit:
    case ControlKind::CheckBox:
    case ControlKind::RadioGroup:
    case ControlKind::RichEdit:
    case ControlKind::Memo: return true;
    default: return false;
  }
}

// Moves the focus to the next (or previous) control of the page that can
// take it, in the order of the form, around the end.
void MoveFocus(Wizard& w, int focusedId, bool forward) {
  const std::span<const ControlLayout> layout = WizardFormLayout();
  const int count = static_cast<int>(layout.size());
  // When the focused control is not in the layout (for example id 0), the search starts from the
  // first entry.
  int at = 0;
  for (int i = 0; i < count; ++i)
    if (layout[static_cast<std::size_t>(i)].design.id == focusedId) at = i;
  for (int step = 1; step <= count; ++step) {
    // Wraps in both directions: C++ % keeps the sign, so going back one step from 0 gives (-1 %
    // count + count) % count = count - 1.
    const int i = ((at + (forward ? step : -step)) % count + count) % count;
    Control& control = w.C(layout[static_cast<std::size_t>(i)].design.id);
    // Only controls that CanFocus accepts are chosen. After count steps the loop comes back to the
    // focused control itself, so the focus stays put when nothing else qualifies.
    if (IsTabStop(control.Kind()) && control.CanFocus()) {
      control.SetFocus();
      return;
    }
  }
}

// Whether a button counts as clickable is decided by CanFocus.
bool CanClick(Wizard& w, int button) { return w.C(button).CanFocus(); }

// The choices of the page that Next leaves, for the log.
void LogChoices(Wizard& w) {
  ILog& log = w.platform.log;
  const std::string page = DecimalText(w.state.CurrentPage);
  // A box that is not visible is logged as "not offered" rather than with its checked state.
  auto box = [&](int id) { return w.C(id).Visible() ? (w.C(id).Checked() ? "yes" : "no") : "not offered"; };
  switch (w.state.CurrentPage) {
    case 1: log.Write({"Page 1 Next: language ", w.C(kIdComboLng).Text()}); break;
    case 4: log.Write({"Page 4 Next: licence accepted ", w.C(kIdCheckBox1).Checked() ? "yes" : "no"}); break;
    case 5:
      log.Write({"Page 5 Next: user ", w.C(kIdEUser).Text(), ", company ", w.C(kIdECompany).Text(), ", custom ",
                 w.C(kIdECustomInfo).Text()});
      break;
    case 6: log.Write({"Page 6 Next: destination ", w.C(kIdEdit1).Text()}); break;
    case 7:
      log.Write({"Page 7 Next: Start-menu folder ", w.C(kIdComboBox1).Text(), ", no Start-menu folder ",
                 w.C(kIdCheckBox2).Checked() ? "yes" : "no", ", desktop ", box(kIdCheckBox3), ", Quick Launch ",
                 box(kIdCheckBox4), ", association ", box(kIdCheckBox5)});
      break;
    default: log.Write({"Page ", page, " Next"}); break;
  }
}

}  // namespace

// Only pages 5 to 7 have checks. Page 10 closes the window without logging. On page 9 the choices
// are logged but the page does not change, because ShowPage is called only below page 9.
void NextClick(Wizard& w) {
  switch (w.state.CurrentPage) {
    case 5:
      if (!UserInfoComplete(w)) return;
      break;
    case 6:
      if (!DestinationAcceptable(w)) return;
      break;
    case 7:
      if (!StartMenuFolderNamed(w)) return;
      break;
    case 10: w.platform.windows.CloseForm(); return;
    default: break;
  }
  LogChoices(w);
  if (w.state.CurrentPage < 9) ShowPage(w, w.state.CurrentPage + 1, true);
}

// ShowPage moves further back past pages that are switched off, and turns forward again when it
// passes page 1.
void BackClick(Wizard& w) { ShowPage(w, w.state.CurrentPage - 1, false); }

void BrowseClick(Wizard& w) {
  // The header text of the page, followed by ":", becomes the dialog's prompt.
  const std::optional<std::string> chosen =
      w.platform.dialogs.BrowseForFolder(w.Owner(), w.C(kIdText1).Text() + ":");
  // A cancelled dialog, or a choice of one character or fewer, leaves the destination unchanged.
  if (!chosen || chosen->size() <= 1) return;
  std::string folder = *chosen;
  // For example "D:\Games\" becomes "D:\Games", while "E:\" becomes "E:" here and gets its
  // backslash back on the next line.
  if (folder.back() == '\\') folder.pop_back();
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';  // a drive root reads "C:\"
  w.C(kIdEdit1).SetText(folder);
  // The drive may have changed, so the free-space label is computed again.
  ShowFreeSpace(w, DestinationFreeSpace(w));
  w.FocusIfPossible(kIdBtnNext);
}

// Next stays disabled until the box is checked; BuildLicencePage disables it when acceptance is
// required.
void AcceptClick(Wizard& w) {
  const bool accepted = w.C(kIdCheckBox1).Checked();
  w.C(kIdBtnNext).SetEnabled(accepted);
  if (accepted) w.FocusIfPossible(kIdBtnNext);
}

void NoStartMenuClick(Wizard& w) {
  // Each click resets the folder name to the configured program group, expanded, whichever way the
  // box now stands; the name can only be edited while the box is clear.
  w.C(kIdComboBox1).SetText(w.macros.Expand(w.Config().ProgramGroup()));
  w.C(kIdComboBox1).SetEnabled(!w.C(kIdCheckBox2).Checked());
}

// Tab and Shift+Tab move the focus and click nothing. Escape clicks Cancel if it can, and is
// swallowed otherwise. Enter clicks the focused button, or Next when no button has the focus (id
// 0) or the button cannot be clicked. Any other key comes back not taken.
KeyAction ResolveKey(Wizard& w, int focusedId, FormKey key) {
  switch (key) {
    case FormKey::Tab:
    case FormKey::ShiftTab: MoveFocus(w, focusedId, key == FormKey::Tab); return {true, 0};
    case FormKey::Escape: return {true, CanClick(w, kIdBtnCancel) ? kIdBtnCancel : 0};
    case FormKey::Enter:
      if (focusedId && w.C(focusedId).Kind() == ControlKind::Button && CanClick(w, focusedId)) return {true, focusedId};
      return {true, CanClick(w, kIdBtnNext) ? kIdBtnNext : 0};
  }
  return {};
}

std::string FormatSize(std::int64_t bytes, char decimalSeparator) {
  struct Unit {
    double size;
    const char* name;
  };
  // Largest unit first: the first unit the size reaches is the one used.
  static constexpr Unit kUnits[] = {{1073741824.0, " GB"}, {1048576.0, " MB"}, {1024.0, " KB"}};
  // Written out by hand: the stub has no printf, and 32-bit arithmetic
  // keeps the 64-bit division helpers out of it.
  char text[40];
  char* end = text + sizeof text;
  char* at = end;
  // Writes digits backwards from the end of the buffer and pads with zeros to atLeast digits; a
  // value of 0 with atLeast 1 still writes "0".
  auto digits = [&at](std::uint32_t value, int atLeast) {
    for (int count = 0; value || count < atLeast; ++count) {
      *--at = static_cast<char>('0' + value % 10);
      value /= 10;
    }
  };
  for (const Unit& unit : kUnits) {
    if (static_cast<double>(bytes) < unit.size) continue;
    // Two decimals, rounded; fine up to forty million units.
    const auto hundredths = static_cast<std::uint32_t>(static_cast<double>(bytes) / unit.size * 100.0 + 0.5);
    digits(hundredths % 100, 2);
    *--at = decimalSeparator;
    digits(hundredths / 100, 1);
    return std::string(at, end) + unit.name;
  }
  // Fewer than 1024 bytes, or a negative count (a size misconfigured).
  digits(static_cast<std::uint32_t>(bytes < 0 ? -bytes : bytes), 1);
  if (bytes < 0) *--at = '-';
  return std::string(at, end) + " Byte(s)";
}

std::int64_t GetDriveFreeSpace(IFileSystem& files, char driveLetter) {
  // The drive's root path, for example 'C' becomes "C:\".
  return files.FreeBytes(std::string(1, driveLetter) + ":\\");
}

}  // namespace qz
