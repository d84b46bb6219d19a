#pragma once
#include "platform/Dialogs.h"
#include "platform/Log.h"

namespace qz {

// The answer given in place of the user when message boxes are answered
// unattended: Ignore where Abort/Retry/Ignore is offered (the run goes on
// and ends as completed with errors), No where Yes/No is asked (an existing
// file is kept), Cancel where OK/Cancel or Retry/Cancel is asked (nothing
// is waited for or started on nobody's say), OK for a box that only informs.
int UnattendedAnswer(unsigned flags);

// The message boxes of a run, each written to the log with its answer; when
// unattended, answered with UnattendedAnswer instead of being shown.
class LoggedDialogs : public IDialogs {
 public:
  LoggedDialogs(IDialogs& inner, ILog& log, bool unattended) : inner_(inner), log_(log), unattended_(unattended) {}
  int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, unsigned flags) override;
  std::optional<std::string> BrowseForFolder(WindowHandle owner, const std::string& title) override {
    return inner_.BrowseForFolder(owner, title);
  }

 private:
  IDialogs& inner_;
  ILog& log_;
  bool unattended_;
};

// The name of a message box answer ("Yes", "Ignore", …).
const char* AnswerName(int answer);

}  // namespace qz
