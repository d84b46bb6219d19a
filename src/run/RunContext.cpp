/*
 * Implements the reporting that the run's actions share: message boxes owned by the wizard,
 * language texts, and the per-line outcome. Failures, pass-overs and skips fill that outcome, and
 * LogLine writes it and resets it. Failing and passing over both set InstallErrors, while skipping
 * does not. Causes join what failed with the system's error code and its text.
 */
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

std::string SystemCause(IProcess& process, std::uint32_t code) {
  std::string number;
  // Codes below 0x80000000 print in decimal, so 5 gives "error 5". Larger codes print as eight
  // upper-case hex digits, so 0x80004005 gives "error 0x80004005".
  if (code < 0x80000000u) {
    number = DecimalText(static_cast<std::int32_t>(code));
  } else {
    number = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) number += "0123456789ABCDEF"[(code >> shift) & 0xF];
  }
  const std::string text = process.ErrorText(code);
  // When the system has no text for the code, only the number is given.
  return text.empty() ? Concat({"error ", number}) : Concat({"error ", number, ": ", text});
}

void RunContext::Fail(int key, const std::string& argument, std::string_view cause) const {
  FailWithText(Message(key, argument), cause);
}

void RunContext::FailWithText(const std::string& text, std::string_view cause) const {
  FailQuietly(cause);
  Show(text, mb::kOk | mb::kIconError);
}

void RunContext::FailQuietly(std::string_view cause) const {
  // Only the first failure's cause is kept for the line's log entry, while later failures still
  // set InstallErrors.
  if (outcome.failure.empty()) outcome.failure = cause;
  state.InstallErrors = true;
}

std::string RunContext::Cause(std::string_view what, std::uint32_t code) const {
  // Code zero means the failing call left no error, so no system text is looked up.
  if (code == 0) return Concat({what, " (the system gave no error code)"});
  return Concat({what, ": ", SystemCause(platform.process, code)});
}

std::string RunContext::RecordCause() const {
  return Cause("the uninstall record could not be written", platform.profile.LastError());
}

void RunContext::PassOver(std::string_view reason) const {
  outcome.nothing = "passed over: ";
  outcome.why = reason;
  state.InstallErrors = true;
}

void RunContext::Skip(std::string_view reason) const {
  outcome.nothing = "skipped: ";
  outcome.why = reason;
}

bool RunContext::HasFields(const std::vector<std::string>& fields, std::size_t needed) const {
  if (fields.size() == needed) return true;
  PassOver(Concat({DecimalText(static_cast<std::int32_t>(fields.size())), " fields, ",
                   DecimalText(static_cast<std::int32_t>(needed)), " needed"}));
  return false;
}

void RunContext::LogLine(const char* section, const std::string& line) const {
  const char* word = outcome.nothing ? outcome.nothing : "done";
  const std::string* why = &outcome.why;  // empty when done
  // A failure outranks a pass-over or skip recorded on the same line, so its cause is logged
  // instead.
  if (!outcome.failure.empty()) {
    word = "FAILED: ";
    why = &outcome.failure;
  }
  platform.log.Write({"[", section, "] ", line, " -> ", word, *why});
  // The outcome is reset after every logged line so that the next line starts as done.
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
