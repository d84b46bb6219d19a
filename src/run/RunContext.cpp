#include "run/RunContext.h"

#include "run/ActionFields.h"
#include "model/ControlIds.h"
#include "platform/NumberText.h"

namespace qz {

int RunContext::Show(const std::string& text, unsigned flags) const {
  return platform.dialogs.MessageBox(Owner(), text, "Setup", flags);
}

std::string RunContext::Message(int key, const std::string& argument) const {
  return FormatLanguageText(language.ReadString("Messages", key), argument);
}

void RunContext::Fail(int key, const std::string& argument) const { FailWithText(Message(key, argument)); }

void RunContext::FailWithText(const std::string& text) const {
  if (outcome.failure.empty()) outcome.failure = text;
  Show(text, mb::kOk | mb::kIconError);
  state.InstallErrors = true;
}

void RunContext::PassOver(std::string_view reason) const { outcome.passedOver = reason; }

bool RunContext::HasFields(const std::vector<std::string>& fields, std::size_t needed) const {
  if (fields.size() == needed) return true;
  PassOver(Concat({DecimalText(static_cast<std::int32_t>(fields.size())), " fields, ",
                   DecimalText(static_cast<std::int32_t>(needed)), " needed"}));
  return false;
}

void RunContext::LogLine(const char* section, const std::string& line) const {
  std::string result = "done";
  if (!outcome.failure.empty())
    result = "FAILED: " + outcome.failure;
  else if (!outcome.passedOver.empty())
    result = "passed over: " + outcome.passedOver;
  platform.log.Write({"[", section, "] ", line, " -> ", result});
  outcome = {};
}

void RunContext::SetStatus(int installKey) const {
  controls.C(kIdLabel8).SetText(language.ReadString("Install", installKey));
}

void RunContext::SetFileLine(const std::string& text) const { controls.C(kIdLabel14).SetText(text); }

void RunContext::Pause(unsigned milliseconds) const {
  platform.pump.ProcessMessages();
  platform.pump.Sleep(milliseconds);
}

void BroadcastEnvironmentChange(const RunContext& run) { run.platform.registration.BroadcastSettingChange("Environment"); }

}  // namespace qz
