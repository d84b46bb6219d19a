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
// failure's text, or why the line was passed over.
struct ActionOutcome {
  std::string failure;
  std::string passedOver;
};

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
  // with the argument, error icon, OK; InstallErrors is set.
  void Fail(int key, const std::string& argument) const;
  // The same with a text of the program's own.
  void FailWithText(const std::string& text) const;
  // The line does nothing, for the reason given (the log names it).
  void PassOver(std::string_view reason) const;
  // Whether the line has the fields it needs; when not, it is passed over
  // with "7 fields, 8 needed".
  bool HasFields(const std::vector<std::string>& fields, std::size_t needed) const;
  // Writes the line's outcome to the log ("done", "failed: …", "passed
  // over: …") and clears it for the next line.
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
