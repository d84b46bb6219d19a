#include "app/EarlierInstallation.h"

#include "run/Launch.h"
#include "model/ControlIds.h"
#include "app/Wizard.h"
#include "run/PathHelpers.h"
#include "run/RunContext.h"
#include "package/PathText.h"
#include "platform/Log.h"
#include "sysinfo/SystemInfo.h"

namespace qz {

namespace {

// Whether a group taken relative to the programs menu stays inside it: not
// a drive, a root, nor a ".." step (which a record in a folder that others
// can write could use to steer the shortcuts anywhere).
bool StaysInMenu(const std::string& group) {
  if (group.size() <= 2 || group[0] == '\\' || group[0] == '/' || group.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = group.find_first_of("\\/", start);
    if (group.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// The Start-menu group of the earlier installation's record, when it lay in
// the programs menu that this setup uses: it becomes the only choice.
void KeepEarlierGroup(Wizard& w, const std::string& folder) {
  const std::string recordPath = JoinPath({folder, "Uninstall.ini"});
  if (!w.platform.files.FileExists(recordPath)) return;
  const IniFile record(w.platform.profile, recordPath);
  if (!record.ValueExists("General", "ProgramGroupDir", w.platform.system)) return;
  const std::string menu = w.macros.Resolve(w.Config().AllUsersMenu() ? "<CommonProgramsMenu>" : "<ProgramsMenu>");
  const std::string group =
      RemoveFirstNoCase(w.platform.system, record.ReadString("General", "ProgramGroupDir", ""), menu + "\\");
  if (!StaysInMenu(group)) return;  // it lay elsewhere
  Control& combo = w.C(kIdComboBox1);
  combo.ClearItems();
  combo.AddItem(group);
  combo.SetItemIndex(0);
  combo.SetEnabled(false);
  w.C(kIdCheckBox2).SetEnabled(false);
}

// The new installation goes where the earlier one is.
void InstallOver(Wizard& w, const std::string& uninstaller) {
  const std::string folder = ExtractFileDir(uninstaller);
  w.platform.log.Write({"Earlier installation in ", folder, ": installing over it there",
                        w.command.destination ? " (it fixes the folder; the command line's destination is passed over)"
                                              : ""});
  w.C(kIdEdit1).SetText(folder);
  w.C(kIdEdit1).SetEnabled(false);
  w.C(kIdButton4).SetEnabled(false);
  KeepEarlierGroup(w, folder);
}

// Runs the earlier installation's uninstaller and waits for it and for the
// copy it works from. Unattended, our own uninstaller (the record beside it
// tells) is run silently and adds to this run's log; any other runs as it
// would for a person, as it takes no switches we know.
void RunUninstaller(Wizard& w, const std::string& uninstaller) {
  Platform& p = w.platform;
  std::string parameters;
  if (w.command.suppressBoxes && p.files.FileExists(JoinPath({ExtractFileDir(uninstaller), "Uninstall.ini"}))) {
    parameters = "/s";
    if (const std::string log = p.log.Path(); !log.empty()) parameters += " " + LogSwitchArgument(log);
  }
  p.log.Write({"Earlier installation: running its uninstaller ", uninstaller,
               parameters.empty() ? "" : " ", parameters});
  if (!RunAndWait(p.process, uninstaller, parameters, show_window::kNormal))
    p.log.Write({"Earlier installation: its uninstaller could not be started: ", SystemCause(p.process, p.process.LastError())});
  while (IsProcessRunning(p.system, p.processes, kUninstallerProcess)) {
    p.pump.Sleep(300);
    p.pump.ProcessMessages();
  }
  p.pump.Sleep(300);
  p.pump.ProcessMessages();
}

}  // namespace

void HandleEarlierInstallation(Wizard& w) {
  Platform& p = w.platform;
  const std::string appName = w.macros.Resolve("<AppName>");
  const bool unattended = w.command.suppressBoxes;
  // Whether this run has run the earlier installation's uninstaller: the
  // installation's absence afterwards is then no reason to refuse an update.
  bool uninstallerRan = false;
  for (;;) {
    const std::string uninstaller =
        p.registry.ReadString(RegistryRoot::LocalMachine, kUninstallKeyPrefix + appName, "UninstallString")
            .value_or("");
    if (w.Config().UpgradeMode() != 0) {
      p.log.Line("Earlier installation: not looked for (UpgradeMode)");
      return;
    }

    if (uninstaller.empty() || !p.files.FileExists(uninstaller)) {
      if (uninstallerRan) {
        p.log.Line("Earlier installation: removed by its uninstaller; installing in its place");
        return;
      }
      p.log.Line("Earlier installation: none found");
      if (!w.Config().DisableUpdate()) return;
      p.log.Line("Earlier installation required (DisableUpdate): ending");
      p.dialogs.MessageBox(nullptr, w.Formatted("Messages", 25, appName), w.SetupCaption(),
                           mb::kOk | mb::kIconWarning);
      w.EndProcess(exit_code::kEndedBeforeInstall);
    }

    if (!w.Config().PromptUninstall()) {
      InstallOver(w, uninstaller);
      return;
    }

    if (unattended) {
      // Nobody can be asked again: an uninstaller that failed or was not
      // ours to drive would bring the question back forever.
      if (uninstallerRan) {
        p.log.Write({"Earlier installation: still registered after its uninstaller ran (", uninstaller,
                     "): ending"});
        w.EndProcess(exit_code::kEndedBeforeInstall);
      }
      p.log.Write({"Earlier installation: ", uninstaller, "; uninstalling it first is answered Yes unattended"});
    } else if (p.dialogs.MessageBox(nullptr, w.Formatted("Messages", 11, appName), w.SetupCaption(),
                                    mb::kYesNo | mb::kIconWarning) != mb::kIdYes) {
      w.EndProcess(exit_code::kEndedBeforeInstall);
    }
    RunUninstaller(w, uninstaller);
    uninstallerRan = true;
    // Looked for again: a finished uninstallation no longer shows, an
    // abandoned one brings the question back.
  }
}

}  // namespace qz
