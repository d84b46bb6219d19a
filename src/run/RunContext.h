#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/SetupState.h"
#include "run/UninstallRecord.h"
#include "package/IniFile.h"
#include "package/SetupConfig.h"
#include "package/TextMacros.h"
#include "platform/Platform.h"

namespace qz {

// The run's own text for a file it cannot write (the scratch cabinet, the
// record in the installation folder).
inline constexpr const char* kFileNotWrittenMessage = "Error creating file:<#>%s<#><#>Access is denied.";

// What became of the action line being run, for the log: the first
// failure's cause, or why the line changed nothing.
struct ActionOutcome {
  std::string failure;
  // When the line changed nothing: "passed over: " (it could not do what
  // it says: too few fields, an unknown mode; a fault of the run, as a
  // failure is) or "skipped: " (it did what it says, and that was nothing:
  // the value exists and is not overwritten, the user left it out).
  const char* nothing = nullptr;
  std::string why;
};

// The system's error code and its text, for the log: "error 5: Access is
// denied", an HRESULT in hex ("error 0x80004005: Unspecified error").
std::string SystemCause(IProcess& process, std::uint32_t code);

// What the install run and its actions share during one run.
struct RunContext {
  Platform& platform;
  TextMacros& macros;
  const SetupConfig& config;
  const IniFile& language;
  SetupState& state;
  IFormControls& controls;
  UninstallRecord& record;
  mutable ActionOutcome outcome = {};

  WindowHandle Owner() const { return platform.windows.FormHandle(); }
  // A message box of the run: owned by the wizard window, caption "Setup".
  int Show(const std::string& text, unsigned flags) const;
  // [Messages] key of the language file with the argument put in
  // (FormatLanguageText).
  std::string Message(int key, const std::string& argument) const;
  // The failure of one operation that the run passes over: [Messages] key
  // with the argument, error icon, OK; InstallErrors is set. The box keeps
  // the language's text; the log takes the cause: what failed, and the
  // system's code and text (SystemCause) or the reason in plain words.
  void Fail(int key, const std::string& argument, std::string_view cause) const;
  // The same with a text of the program's own.
  void FailWithText(const std::string& text, std::string_view cause) const;
  // A failure that shows no box (the line's kind has none): InstallErrors
  // is set and the log takes the cause.
  void FailQuietly(std::string_view cause) const;
  // What failed, with the system's code and text: "<what>: error 5: …"
  // (the text alone when the system gave no code).
  std::string Cause(std::string_view what, std::uint32_t code) const;
  // The uninstall record refused an entry: the cause, with the code of the
  // profile write that failed.
  std::string RecordCause() const;
  // The line cannot do what it says, for the reason given: InstallErrors is
  // set, so that the finish page warns and the run ends with exit code 3.
  void PassOver(std::string_view reason) const;
  // The line changes nothing, as it asks (the log names why).
  void Skip(std::string_view reason) const;
  // Whether the line has the fields it needs; when not, it is passed over
  // with "7 fields, 8 needed".
  bool HasFields(const std::vector<std::string>& fields, std::size_t needed) const;
  // Writes the line's outcome to the log ("done", "FAILED: …", "passed
  // over: …", "skipped: …") and clears it for the next line.
  void LogLine(const char* section, const std::string& line) const;
  // The status line of the progress page: [Install] key, as it stands.
  void SetStatus(int installKey) const;
  // The file line of the progress page.
  void SetFileLine(const std::string& text) const;
  // Lets the window handle what waits, then pauses so that the user can
  // follow the progress.
  void Pause(unsigned milliseconds) const;
};

// Tells every top-level window once that the environment changed.
void BroadcastEnvironmentChange(const RunContext& run);

}  // namespace qz
