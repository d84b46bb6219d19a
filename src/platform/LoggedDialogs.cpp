/*
 * Logs each message box's caption and text, then either answers it from its button set when
 * unattended or passes it to the wrapped dialogs and logs the user's answer.
 */
#include "platform/LoggedDialogs.h"

namespace qz {

int UnattendedAnswer(unsigned flags) {
  // The low four bits select the button set; any other set, such as OK alone, gets OK.
  switch (flags & 0xF) {
    case mb::kAbortRetryIgnore: return mb::kIdIgnore;
    case mb::kYesNo: return mb::kIdNo;
    case mb::kOkCancel:
    case mb::kRetryCancel: return mb::kIdCancel;
    default: return mb::kIdOk;
  }
}

const char* AnswerName(int answer) {
  static const char* const kNames[] = {"(none)", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
  // Answers from 0 through kIdNo index kNames directly; any other value gives "(other)".
  return answer >= 0 && answer <= mb::kIdNo ? kNames[answer] : "(other)";
}

int LoggedDialogs::MessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                              unsigned flags) {
  log_.Write({"Message box \"", caption, "\": ", text});
  if (unattended_) {
    const int answer = UnattendedAnswer(flags);
    log_.Write({"  answered ", AnswerName(answer), " unattended"});
    return answer;
  }
  const int answer = inner_.MessageBox(owner, text, caption, flags);
  log_.Write({"  answer: ", AnswerName(answer)});
  return answer;
}

}  // namespace qz
