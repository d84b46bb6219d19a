/*
 * Builds the wizard's pages, numbered 1 to 10. ShowPage resets the buttons and hides every panel,
 * then walks past pages switched off in SetupState::PageEnabled in the direction of travel, and
 * sets the Next caption and Back visibility from which pages remain on either side. BuildPage then
 * shows the page's panels, fills its texts from its language section through the kPages table, and
 * runs the builder for that page, which may override those texts and the focus. Page 9 runs the
 * installation before returning and then shows page 10. Every step reads and writes controls
 * through the Wizard and the current page number in its state.
 */
#include "app/Pages.h"

#include "run/ActionFields.h"
#include "model/ControlIds.h"
#include "app/Navigation.h"
#include "app/Wizard.h"
#include "platform/ScopedFile.h"
#include "sysinfo/SystemInfo.h"

namespace qz {

namespace {

// Hidden on every page change; BuildPage shows only those of the page it builds.
constexpr unsigned char kPageBodies[] = {kIdP1, kIdP2, kIdP3, kIdP4, kIdP5, kIdP6, kIdP7};
// Controls on the full-page layout that only some pages use: the language list and the finish
// page's options.
constexpr unsigned char kFullPageExtras[] = {kIdComboLng, kIdCheckLaunchFile, kIdCheckViewReadme, kIdCheckCustomRun,
                                             kIdRadioGroup1};

// How a page is laid out and where the keys of its language section go.
struct PageDesign {
  const char* section;
  unsigned char layout;    // Panel1 or Panel2
  unsigned char body;      // the body panel (or the language list), 0 for none
  // Key k of the section goes to texts[k]. On ShortcutsFolder, for example, key 3 captions
  // CheckBox2 and keys 4 and 5 caption CheckBox3 and CheckBox4.
  unsigned char texts[6];  // the control that takes key 0, 1, …; 0 for none
  unsigned char focus;     // the control that takes the focus, 0 when the page decides
};

// Indexed by page number minus one, pages 1 to 10. The finish page leaves keys 1 to 3 to
// BuildFinishPage, which writes Label2 itself.
constexpr PageDesign kPages[] = {
    {"Language", kIdPanel1, kIdComboLng, {kIdLabel1, kIdLabel2}, kIdBtnNext},
    {"Welcome", kIdPanel1, 0, {kIdLabel1, kIdLabel2}, kIdBtnNext},
    {"LicenseAgreement", kIdPanel2, kIdP1, {kIdText1, kIdText2, kIdLabel4, kIdLabel11, kIdCheckBox1}, 0},
    {"Readme", kIdPanel2, kIdP2, {kIdText1, kIdText2, kIdLabel18}, kIdBtnNext},
    {"UserInformation", kIdPanel2, kIdP3, {kIdText1, kIdText2, kIdLabel5}, 0},
    {"DestinationFolder", kIdPanel2, kIdP4, {kIdText1, kIdText2, kIdLabel10}, kIdBtnNext},
    {"ShortcutsFolder", kIdPanel2, kIdP5, {kIdText1, kIdText2, kIdLabel3, kIdCheckBox2, kIdCheckBox3, kIdCheckBox4},
     kIdBtnNext},
    {"ReadyToInstall", kIdPanel2, kIdP6, {kIdText1, kIdText2, kIdLabel7}, kIdBtnNext},
    {"Install", kIdPanel2, kIdP7, {kIdText1, kIdText2, kIdLabel8}, kIdBtnCancel},
    {"SetupComplete", kIdPanel1, 0, {kIdLabel1, 0, 0, 0, kIdCheckLaunchFile, kIdCheckViewReadme}, 0},
};

// Pages outside 1 to 9 never count, so an empty or out-of-range span gives false.
bool AnyEnabled(const SetupState& state, int from, int to) {
  for (int page = from; page <= to; ++page)
    if (page >= 1 && page <= 9 && state.PageEnabled[page]) return true;
  return false;
}

// Returns nothing for a file that cannot be opened, a negative size, a size over 64 MiB, or a read
// that returns 0 or fails before the end. Partial data is discarded.
std::optional<std::string> ReadWholeFile(IFileSystem& files, const std::string& path) {
  const ScopedFile file(files, path,
                        OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting,
                                 file_attr::kNormal});
  if (!file.IsOpen()) return std::nullopt;
  const std::int64_t size = files.Size(file.Handle());
  if (size < 0 || size > 64 * 1024 * 1024) return std::nullopt;
  std::string data(static_cast<std::size_t>(size), '\0');
  std::size_t done = 0;
  while (done < data.size()) {
    const std::int32_t got = files.Read(file.Handle(), data.data() + done, static_cast<std::uint32_t>(data.size() - done));
    if (got <= 0) return std::nullopt;
    done += static_cast<std::size_t>(got);
  }
  return data;
}

// The licence or readme of the current language, else the default one; a
// file that cannot be read leaves the box as it was.
void LoadRichText(Wizard& w, int box, const char* prefix) {
  // For example, prefix "L" with the language "English" looks for "LEnglish.rtf" in the work
  // folder, then for "L(Default).rtf".
  std::string path = w.WorkPath(Concat({prefix, w.C(kIdComboLng).Text(), ".rtf"}));
  if (!w.platform.files.FileExists(path)) path = w.WorkPath(Concat({prefix, "(Default).rtf"}));
  if (const std::optional<std::string> rtf = ReadWholeFile(w.platform.files, path)) w.C(box).SetRichText(*rtf);
}

// Label11 and the box start hidden each time. When acceptance is required, the box shows unchecked
// and Next stays off until AcceptClick. Otherwise the box is checked but hidden, Label11 shows,
// and Next gets the caption of key 11.
void BuildLicencePage(Wizard& w) {
  Control& accept = w.C(kIdCheckBox1);
  w.Hide(kIdLabel11);
  accept.SetVisible(false);
  if (w.Config().AcceptAgreement()) {
    accept.SetChecked(false);
    accept.SetVisible(true);
    w.C(kIdBtnNext).SetEnabled(false);
    w.FocusIfPossible(kIdCheckBox1);
  } else {
    accept.SetChecked(true);
    w.Show(kIdLabel11);
    w.C(kIdBtnNext).SetText(w.Raw("Buttons", 11));
    w.C(kIdBtnNext).SetEnabled(true);
    w.FocusIfPossible(kIdBtnNext);
  }
  LoadRichText(w, kIdRichEdit1, "L");
}

// Every field is hidden first, then only the configured ones are shown. A required field's label
// gets "*", so a custom field named "Serial" reads "Serial:*".
void BuildUserInfoPage(Wizard& w) {
  const SetupConfig& c = w.Config();
  for (const UserField& field : UserFields()) {
    w.Hide(field.label);
    w.Hide(field.edit);
  }
  int first = 0;
  for (const UserField& field : UserFields()) {
    if (!c.Flag(field.shown)) continue;
    std::string label;
    if (field.edit == kIdECustomInfo) {
      label = w.macros.Expand(c.InfoCustomName()) + ":";
    } else {
      const bool user = field.edit == kIdEUser;
      label = w.Expanded("UserInformation", user ? 3 : 4);
      // The presets replace what was typed each time the page is shown.
      w.C(field.edit).SetText(GetRegisteredInfo(w.platform.system, w.platform.registry, user ? "user" : "company"));
    }
    if (c.Flag(field.required)) label += "*";
    w.C(field.label).SetText(label);
    w.Show(field.label);
    w.Show(field.edit);
    // The first shown edit box takes the focus.
    if (!first) first = field.edit;
  }
  if (first) w.FocusIfPossible(first);
}

void BuildDestinationPage(Wizard& w) {
  // Label6 gets its text only while Browse is enabled; otherwise it keeps what it had.
  if (w.C(kIdButton4).Enabled()) w.SetText(kIdLabel6, "DestinationFolder", 3);
  w.SetText(kIdGroupBox1, "DestinationFolder", 4);
  w.SetText(kIdButton4, "Buttons", 7);
  // The required size goes into key 5 of DestinationFolder and the free space into key 6.
  const std::string required = FormatSize(w.Config().FilesSize(), w.platform.system.DecimalSeparator());
  w.C(kIdLSpaceRequired).SetText(w.macros.Expand(w.Formatted("DestinationFolder", 5, required)));
  ShowFreeSpace(w, DestinationFreeSpace(w));
}

// Appends a break and a text to the summary.
void AddLine(std::string& summary, const char* lineBreak, const std::string& text) {
  summary.append(lineBreak).append(text);
}

// The settings summary: destination, Start-menu folder, additional tasks.
void BuildReadyPage(Wizard& w) {
  // The summary reads: key 0, then the destination on a tabbed line; key 1 and the Start-menu
  // folder unless that folder is declined; then key 2 and one tabbed line per chosen task, only
  // when at least one task is chosen.
  std::string summary = w.Raw("Setup", 0);
  AddLine(summary, "\r\n\t", w.C(kIdEdit1).Text());
  summary += "\r\n";
  if (!w.C(kIdCheckBox2).Checked()) {
    AddLine(summary, "\r\n", w.Raw("Setup", 1));
    AddLine(summary, "\r\n\t", w.C(kIdComboBox1).Text());
  }
  const bool desktop = w.C(kIdCheckBox3).Checked(), quickLaunch = w.C(kIdCheckBox4).Checked(),
             association = w.C(kIdCheckBox5).Checked();
  if (desktop || quickLaunch || association) {
    AddLine(summary, "\r\n\r\n", w.Raw("Setup", 2));
    if (desktop) AddLine(summary, "\r\n\t", w.Expanded("ShortcutsFolder", 4));
    if (quickLaunch) AddLine(summary, "\r\n\t", w.Expanded("ShortcutsFolder", 5));
    if (association) AddLine(summary, "\r\n\t", w.C(kIdCheckBox5).Text());
  }
  w.C(kIdMemo1).SetText(summary);
}

// The progress page runs the installation; its end is the finish page, or
// the end of the program when the run stopped or the user cancelled it.
void RunInstallPage(Wizard& w) {
  w.Hide(kIdBtnBack);
  w.Hide(kIdBtnNext);
  try {
    w.installer.Run(InstallRunParts{w.platform, w.macros, w.Config(), *w.language, w.state, w.controls,
                                    w.workFolder->Path()});
  } catch (const Error&) {
    w.EndProcess(exit_code::kInstallStopped);
  }
  // A cancel granted after the run stopped looking for it.
  if (w.state.CancelRequested) w.EndProcess(exit_code::kInstallStopped);
  ShowPage(w, 10, true);
}

// A finish option: shown and checked as configured.
struct FinishOption {
  unsigned char box;
  SetupKey shown;
  SetupKey checked;
};
constexpr FinishOption kFinishOptions[] = {
    {kIdCheckLaunchFile, SetupKey::LaunchFile, SetupKey::LaunchFileChecked},
    {kIdCheckViewReadme, SetupKey::ViewReadme, SetupKey::ViewReadmeChecked},
    {kIdCheckCustomRun, SetupKey::CustomAction, SetupKey::CustomActionChecked},
};

// The finish page hides Back and Cancel and gives Next the caption of key 8. The summary text
// depends on whether the install completed with errors (key 2) or not (key 3).
void BuildFinishPage(Wizard& w) {
  const SetupConfig& c = w.Config();
  w.C(kIdLabel2).SetText(w.macros.Expand(
      Concat({w.Raw("SetupComplete", 1), "<#><#>", w.Raw("SetupComplete", w.state.CompletedWithErrors() ? 2 : 3)})));
  w.C(kIdCheckCustomRun).SetText(w.macros.Expand(c.CustomActionName()));
  w.Hide(kIdBtnBack);
  w.Hide(kIdBtnCancel);
  w.C(kIdBtnNext).SetText(w.Raw("Buttons", 8));
  w.FocusIfPossible(kIdBtnNext);
  if (c.RestartComputer()) {
    Control& restart = w.C(kIdRadioGroup1);
    restart.SetVisible(true);
    // With a restart configured, key 6 replaces the completion text in Label2.
    w.SetText(kIdLabel2, "SetupComplete", 6);
    w.SetText(kIdRadioGroup1, "SetupComplete", 7);
    // The items are rebuilt in the current language; the earlier choice is kept, and the first
    // item is chosen when there was none.
    const int chosen = restart.ItemIndex();
    restart.ClearItems();
    for (int key = 8; key <= 9; ++key) restart.AddItem(w.Expanded("SetupComplete", key));
    restart.SetItemIndex(chosen < 0 ? 0 : chosen);
  }
  for (const FinishOption& option : kFinishOptions) {
    w.C(option.box).SetVisible(c.Flag(option.shown));
    w.C(option.box).SetChecked(c.Flag(option.checked));
  }
  // Without a finish page the window closes at once; the options still run.
  if (!w.state.PageEnabled[9]) NextClick(w);
}

// The order matters: the table's texts and focus come first, and the page's builder runs last so
// it can replace them.
void BuildPage(Wizard& w, int page) {
  const PageDesign& design = kPages[page - 1];
  w.Show(design.layout);
  if (design.body) w.Show(design.body);
  for (int key = 0; key < 6; ++key)
    if (design.texts[key]) w.SetText(design.texts[key], design.section, key);
  if (design.focus) w.FocusIfPossible(design.focus);
  switch (page) {
    case 3: BuildLicencePage(w); break;
    case 4: LoadRichText(w, kIdRichEdit2, "R"); break;
    case 5: BuildUserInfoPage(w); break;
    case 6: BuildDestinationPage(w); break;
    case 8: BuildReadyPage(w); break;
    case 9: RunInstallPage(w); break;
    case 10: BuildFinishPage(w); break;
    default: break;
  }
}

}  // namespace

// Keys 0, 1 and 2 of Buttons caption Back, Next and Cancel. This runs on every page change, so a
// caption a page changed (install, key 11, key 8) returns to normal on the next page.
void SetButtonCaptions(Wizard& w) {
  constexpr unsigned char kButtons[] = {kIdBtnBack, kIdBtnNext, kIdBtnCancel};
  for (int key = 0; key < 3; ++key) w.C(kButtons[key]).SetText(w.Raw("Buttons", key));
}

// Example: going forward from 4 with page 5 off, the loop resets the buttons for 5, finds it off,
// moves to 6 and stops there. Pages 9 and 10 are shown without checking whether they are enabled.
void ShowPage(Wizard& w, int page, bool forward) {
  SetupState& s = w.state;
  for (;;) {
    s.CurrentPage = page;
    w.Show(kIdBtnBack);
    w.Show(kIdBtnNext);
    w.C(kIdBtnNext).SetEnabled(true);
    w.Hide(kIdPanel1);
    w.Hide(kIdPanel2);
    for (int body : kPageBodies) w.Hide(body);
    for (int extra : kFullPageExtras) w.Hide(extra);
    SetButtonCaptions(w);
    if (page >= 9) break;
    // Key 3 captions Next when no enabled page lies between here and page 8, that is, when Next
    // starts the installation.
    if (!AnyEnabled(s, page + 1, 8)) w.C(kIdBtnNext).SetText(w.Raw("Buttons", 3));
    if (!AnyEnabled(s, 1, page - 1)) w.C(kIdBtnBack).SetVisible(false);
    if (s.PageEnabled[page]) break;
    page += forward ? 1 : -1;
    if (page < 1) {  // nothing enabled behind: the first enabled page ahead
      page = 1;
      forward = true;
    }
  }
  BuildPage(w, page);
}

// A destination shorter than two characters gives 0.
std::int64_t DestinationFreeSpace(Wizard& w) {
  const std::string destination = w.C(kIdEdit1).Text();
  return destination.size() >= 2 ? GetDriveFreeSpace(w.platform.files, destination[0]) : 0;
}

// The size fills key 6 of DestinationFolder, with the system's decimal separator.
void ShowFreeSpace(Wizard& w, std::int64_t freeBytes) {
  const std::string size = FormatSize(freeBytes, w.platform.system.DecimalSeparator());
  w.C(kIdLSpaceFree).SetText(w.macros.Expand(w.Formatted("DestinationFolder", 6, size)));
}

}  // namespace qz
