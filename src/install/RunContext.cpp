/*
 * Helpers the install run uses to talk to the user: texts from the language file's Messages and
 * Install sections, error boxes captioned "Setup", two status labels of the wizard window, and
 * pauses.
 */
#include "install/RunContext.h"

#include "actions/ActionFields.h"
#include "model/ControlIds.h"

namespace qz {

int RunContext::Show(const std::string& text, unsigned flags) const {
  return platform.dialogs.MessageBox(Owner(), text, "Setup", flags);
}

std::string RunContext::Message(int key, const std::string& argument) const {
  return FormatLanguageText(language.ReadString("Messages", key), argument);
}

// A failure is shown and recorded, not thrown: the caller goes on, and InstallErrors later makes
// the run count as completed with errors.
void RunContext::Fail(int key, const std::string& argument) const { FailWithText(Message(key, argument)); }

void RunContext::FailWithText(const std::string& text) const {
  Show(text, mb::kOk | mb::kIconError);
  state.InstallErrors = true;
}

void RunContext::SetStatus(int installKey) const {
  controls.C(kIdLabel8).SetText(language.ReadString("Install", installKey));
}

void RunContext::SetFileLine(const std::string& text) const { controls.C(kIdLabel14).SetText(text); }

// Pending window messages are handled before the sleep, so the window stays drawn during the wait.
void RunContext::Pause(unsigned milliseconds) const {
  platform.pump.ProcessMessages();
  platform.pump.Sleep(milliseconds);
}

void BroadcastEnvironmentChange(const RunContext& run) { run.platform.registration.BroadcastSettingChange("Environment"); }

}  // namespace qz
