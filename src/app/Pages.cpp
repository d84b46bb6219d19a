#include "app/Pages.h"

#include "app/ControlIds.h"
#include "app/Navigation.h"
#include "app/Wizard.h"
#include "platform/ScopedFile.h"
#include "sysinfo/SystemInfo.h"

namespace qz {

namespace {

constexpr int kPageBodies[] = {kIdP1, kIdP2, kIdP3, kIdP4, kIdP5, kIdP6, kIdP7};
constexpr int kFullPageExtras[] = {kIdComboLng, kIdCheckLaunchFile, kIdCheckViewReadme, kIdCheckCustomRun,
                                   kIdRadioGroup1};

bool AnyEnabled(const SetupState& state, int from, int to) {
  for (int page = from; page <= to; ++page)
    if (page >= 1 && page <= 9 && state.PageEnabled[page]) return true;
  return false;
}

void Show(Wizard& w, int controlId) { w.C(controlId).SetVisible(true); }

// The inner-page layout with one body, and the header texts.
void ShowInnerPage(Wizard& w, int body, const char* section) {
  Show(w, kIdPanel2);
  Show(w, body);
  w.C(kIdText1).SetText(w.Expanded(section, 0));
  w.C(kIdText2).SetText(w.Expanded(section, 1));
}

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
  std::string path = w.WorkPath(prefix + w.C(kIdComboLng).Text() + ".rtf");
  if (!w.platform.files.FileExists(path)) path = w.WorkPath(std::string(prefix) + "(Default).rtf");
  if (const std::optional<std::string> rtf = ReadWholeFile(w.platform.files, path)) w.C(box).SetRichText(*rtf);
}

void BuildLicencePage(Wizard& w) {
  ShowInnerPage(w, kIdP1, "LicenseAgreement");
  w.C(kIdLabel4).SetText(w.Expanded("LicenseAgreement", 2));
  w.C(kIdLabel11).SetText(w.Expanded("LicenseAgreement", 3));
  Control& accept = w.C(kIdCheckBox1);
  accept.SetText(w.Expanded("LicenseAgreement", 4));
  w.C(kIdLabel11).SetVisible(false);
  accept.SetVisible(false);
  if (w.Config().AcceptAgreement()) {
    accept.SetChecked(false);
    accept.SetVisible(true);
    w.C(kIdBtnNext).SetEnabled(false);
    w.FocusIfPossible(kIdCheckBox1);
  } else {
    accept.SetChecked(true);
    Show(w, kIdLabel11);
    w.C(kIdBtnNext).SetText(w.Raw("Buttons", 11));
    w.C(kIdBtnNext).SetEnabled(true);
    w.FocusIfPossible(kIdBtnNext);
  }
  LoadRichText(w, kIdRichEdit1, "L");
}

void BuildReadmePage(Wizard& w) {
  ShowInnerPage(w, kIdP2, "Readme");
  w.C(kIdLabel18).SetText(w.Expanded("Readme", 2));
  w.FocusIfPossible(kIdBtnNext);
  LoadRichText(w, kIdRichEdit2, "R");
}

void BuildUserInfoPage(Wizard& w) {
  ShowInnerPage(w, kIdP3, "UserInformation");
  w.C(kIdLabel5).SetText(w.Expanded("UserInformation", 2));
  const SetupConfig& c = w.Config();
  for (const UserField& field : UserFields()) {
    w.C(field.label).SetVisible(false);
    w.C(field.edit).SetVisible(false);
  }
  for (const UserField& field : UserFields()) {
    if (!(c.*field.shown)()) continue;
    std::string label;
    if (field.edit == kIdECustomInfo) {
      label = w.macros.Expand(c.InfoCustomName()) + ":";
    } else {
      label = w.Expanded("UserInformation", field.edit == kIdEUser ? 3 : 4);
      w.C(field.edit).SetText(GetRegisteredInfo(w.platform.system, w.platform.registry,
                                                field.edit == kIdEUser ? "user" : "company"));
    }
    if ((c.*field.required)()) label += "*";
    w.C(field.label).SetText(label);
    Show(w, field.label);
    Show(w, field.edit);
  }
  for (const UserField& field : UserFields()) {
    if (w.C(field.edit).Visible()) {
      w.FocusIfPossible(field.edit);
      break;
    }
  }
}

void BuildDestinationPage(Wizard& w) {
  ShowInnerPage(w, kIdP4, "DestinationFolder");
  w.C(kIdLabel10).SetText(w.Expanded("DestinationFolder", 2));
  if (w.C(kIdButton4).Enabled()) w.C(kIdLabel6).SetText(w.Expanded("DestinationFolder", 3));
  w.C(kIdGroupBox1).SetText(w.Expanded("DestinationFolder", 4));
  w.C(kIdButton4).SetText(w.Expanded("Buttons", 7));
  const std::string required = FormatSize(w.Config().FilesSize(), w.platform.system.DecimalSeparator());
  w.C(kIdLSpaceRequired).SetText(w.macros.Expand(w.Formatted("DestinationFolder", 5, required)));
  ShowFreeSpace(w, DestinationFreeSpace(w));
  w.FocusIfPossible(kIdBtnNext);
}

void BuildStartMenuPage(Wizard& w) {
  ShowInnerPage(w, kIdP5, "ShortcutsFolder");
  w.C(kIdLabel3).SetText(w.Expanded("ShortcutsFolder", 2));
  w.C(kIdCheckBox2).SetText(w.Expanded("ShortcutsFolder", 3));
  w.C(kIdCheckBox3).SetText(w.Expanded("ShortcutsFolder", 4));
  w.C(kIdCheckBox4).SetText(w.Expanded("ShortcutsFolder", 5));
  w.FocusIfPossible(kIdBtnNext);
}

// The settings summary: destination, Start-menu folder, additional tasks.
void BuildReadyPage(Wizard& w) {
  ShowInnerPage(w, kIdP6, "ReadyToInstall");
  w.C(kIdLabel7).SetText(w.Expanded("ReadyToInstall", 2));
  std::string summary = w.Raw("Setup", 0) + "\r\n\t" + w.C(kIdEdit1).Text() + "\r\n";
  if (!w.C(kIdCheckBox2).Checked()) summary += "\r\n" + w.Raw("Setup", 1) + "\r\n\t" + w.C(kIdComboBox1).Text();
  const bool desktop = w.C(kIdCheckBox3).Checked(), quickLaunch = w.C(kIdCheckBox4).Checked(),
             association = w.C(kIdCheckBox5).Checked();
  if (desktop || quickLaunch || association) {
    summary += "\r\n\r\n" + w.Raw("Setup", 2);
    if (desktop) summary += "\r\n\t" + w.Expanded("ShortcutsFolder", 4);
    if (quickLaunch) summary += "\r\n\t" + w.Expanded("ShortcutsFolder", 5);
    if (association) summary += "\r\n\t" + w.C(kIdCheckBox5).Text();
  }
  w.C(kIdMemo1).SetText(summary);
  w.FocusIfPossible(kIdBtnNext);
}

// The progress page runs the installation; its end is the finish page, or
// the end of the program when the run stopped or the user cancelled it.
void RunInstallPage(Wizard& w) {
  ShowInnerPage(w, kIdP7, "Install");
  w.C(kIdLabel8).SetText(w.Expanded("Install", 2));
  w.FocusIfPossible(kIdBtnCancel);
  w.C(kIdBtnBack).SetVisible(false);
  w.C(kIdBtnNext).SetVisible(false);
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

void BuildFinishPage(Wizard& w) {
  const SetupConfig& c = w.Config();
  w.C(kIdLabel1).SetText(w.Expanded("SetupComplete", 0));
  w.C(kIdLabel2).SetText(w.macros.Expand(w.Raw("SetupComplete", 1) + "<#><#>" +
                                         w.Raw("SetupComplete", w.state.InstallErrors ? 2 : 3)));
  w.C(kIdCheckLaunchFile).SetText(w.Expanded("SetupComplete", 4));
  w.C(kIdCheckViewReadme).SetText(w.Expanded("SetupComplete", 5));
  w.C(kIdCheckCustomRun).SetText(w.macros.Expand(c.CustomActionName()));
  w.C(kIdBtnBack).SetVisible(false);
  w.C(kIdBtnCancel).SetVisible(false);
  w.C(kIdBtnNext).SetText(w.Raw("Buttons", 8));
  Show(w, kIdPanel1);
  w.FocusIfPossible(kIdBtnNext);
  if (c.RestartComputer()) {
    Control& restart = w.C(kIdRadioGroup1);
    restart.SetVisible(true);
    w.C(kIdLabel2).SetText(w.Expanded("SetupComplete", 6));
    restart.SetText(w.Expanded("SetupComplete", 7));
    const int chosen = restart.ItemIndex();
    restart.ClearItems();
    restart.AddItem(w.Expanded("SetupComplete", 8));
    restart.AddItem(w.Expanded("SetupComplete", 9));
    restart.SetItemIndex(chosen < 0 ? 0 : chosen);
  }
  w.C(kIdCheckLaunchFile).SetVisible(c.LaunchFile());
  w.C(kIdCheckViewReadme).SetVisible(c.ViewReadme());
  w.C(kIdCheckCustomRun).SetVisible(c.CustomAction());
  w.C(kIdCheckLaunchFile).SetChecked(c.LaunchFileChecked());
  w.C(kIdCheckViewReadme).SetChecked(c.ViewReadmeChecked());
  w.C(kIdCheckCustomRun).SetChecked(c.CustomActionChecked());
  // Without a finish page the window closes at once; the options still run.
  if (!w.state.PageEnabled[9]) NextClick(w);
}

void BuildPage(Wizard& w, int page) {
  switch (page) {
    case 1:
    case 2: {
      const char* section = page == 1 ? "Language" : "Welcome";
      Show(w, kIdPanel1);
      if (page == 1) Show(w, kIdComboLng);
      w.C(kIdLabel1).SetText(w.Expanded(section, 0));
      w.C(kIdLabel2).SetText(w.Expanded(section, 1));
      w.FocusIfPossible(kIdBtnNext);
      break;
    }
    case 3: BuildLicencePage(w); break;
    case 4: BuildReadmePage(w); break;
    case 5: BuildUserInfoPage(w); break;
    case 6: BuildDestinationPage(w); break;
    case 7: BuildStartMenuPage(w); break;
    case 8: BuildReadyPage(w); break;
    case 9: RunInstallPage(w); break;
    default: BuildFinishPage(w); break;
  }
}

}  // namespace

void ShowPage(Wizard& w, int page, bool forward) {
  SetupState& s = w.state;
  for (;;) {
    s.CurrentPage = page;
    w.C(kIdBtnBack).SetVisible(true);
    w.C(kIdBtnNext).SetVisible(true);
    w.C(kIdBtnNext).SetEnabled(true);
    w.C(kIdPanel1).SetVisible(false);
    w.C(kIdPanel2).SetVisible(false);
    for (int body : kPageBodies) w.C(body).SetVisible(false);
    for (int extra : kFullPageExtras) w.C(extra).SetVisible(false);
    w.C(kIdBtnBack).SetText(w.Raw("Buttons", 0));
    w.C(kIdBtnNext).SetText(w.Raw("Buttons", 1));
    w.C(kIdBtnCancel).SetText(w.Raw("Buttons", 2));
    if (page >= 9) break;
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

std::int64_t DestinationFreeSpace(Wizard& w) {
  const std::string destination = w.C(kIdEdit1).Text();
  return destination.size() >= 2 ? GetDriveFreeSpace(w.platform.files, destination[0]) : 0;
}

void ShowFreeSpace(Wizard& w, std::int64_t freeBytes) {
  const std::string size = FormatSize(freeBytes, w.platform.system.DecimalSeparator());
  w.C(kIdLSpaceFree).SetText(w.macros.Expand(w.Formatted("DestinationFolder", 6, size)));
}

}  // namespace qz
