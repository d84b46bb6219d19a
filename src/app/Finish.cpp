#include "app/Finish.h"

#include "run/Launch.h"
#include "model/ControlIds.h"
#include "app/Wizard.h"

namespace qz {

namespace {

bool Chosen(Wizard& w, int checkBox) { return w.C(checkBox).Visible() && w.C(checkBox).Checked(); }

}  // namespace

int CompletedExitCode(const SetupState& state) {
  return state.CompletedWithErrors() ? exit_code::kCompletedWithErrors : exit_code::kCompleted;
}

bool CloseQuery(Wizard& w) {
  if (w.closeGranted) return false;  // the install run is ending the program
  if (w.state.CurrentPage == 10) {
    RunFinishActions(w);
    w.exitCode = CompletedExitCode(w.state);
    return true;
  }
  const int answer = w.platform.dialogs.MessageBox(w.Owner(), w.Expanded("Messages", 1), w.Expanded("Messages", 0),
                                                   mb::kYesNo | mb::kIconQuestion | mb::kDefaultButton2);
  if (answer != mb::kIdYes) return false;
  if (w.state.CurrentPage == 9) {
    // The run, further down the stack, sees the flag and ends the program;
    // the window must outlive it.
    w.state.CancelRequested = true;
    w.closeGranted = true;
    w.platform.pump.ProcessMessages();
    return false;
  }
  RunFinishActions(w);
  w.exitCode = exit_code::kEndedBeforeInstall;
  return true;
}

void RunFinishActions(Wizard& w) {
  try {
    if (!w.config) throw Error("no configuration");
    const SetupConfig& c = w.Config();
    if (Chosen(w, kIdCheckLaunchFile)) OpenFileOrAddress(w.platform, w.macros.Expand(c.LaunchFileName()), false);
    if (Chosen(w, kIdCheckViewReadme)) OpenFileOrAddress(w.platform, w.macros.Expand(c.ViewReadmeFile()), false);
    if (Chosen(w, kIdCheckCustomRun))
      OpenFileOrAddress(w.platform, w.macros.Expand(c.CustomActionCommand()), false);
    if (w.C(kIdRadioGroup1).Visible() && w.C(kIdRadioGroup1).ItemIndex() == 0) RestartWindows(w.platform.system);
  } catch (const Error&) {
    // An option that fails ends the options silently; the clean-up follows.
  }
  w.ReleaseAndClean();
}

}  // namespace qz
