#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/InstallRunner.h"
#include "model/SetupState.h"
#include "package/WorkFolder.h"
#include "package/IniFile.h"
#include "package/SetupConfig.h"
#include "package/TextMacros.h"
#include "platform/Platform.h"

namespace qz {

// What the wizard's units work on: the services, the window's controls, the
// shared state, and the objects that live from start-up to the way out
// (work folder, configuration, language, user variables).
struct Wizard {
  Wizard(Platform& p, IFormControls& c, SetupState& s, TextMacros& m, IInstallRunner& i)
      : platform(p), controls(c), state(s), macros(m), installer(i) {}
  ~Wizard();

  Platform& platform;
  IFormControls& controls;
  SetupState& state;
  TextMacros& macros;
  IInstallRunner& installer;

  // What the command line asked for.
  SetupCommand command;
  std::optional<WorkFolder> workFolder;
  std::optional<SetupConfig> config;
  std::optional<IniFile> language;
  std::vector<std::string> userVariables;
  std::string appTitle;
  // The user confirmed a cancel on the progress page; the window stays
  // until the run has ended the program.
  bool closeGranted = false;
  // What the program ends with when the window has closed.
  int exitCode = 1;

  Control& C(int controlId);
  const SetupConfig& Config() const { return *config; }

  // A text of the language file as it stands, and expanded.
  std::string Raw(const char* section, int key) const;
  std::string Expanded(const char* section, int key);
  // A language text with one argument put in; a text that cannot take it is
  // used as it stands.
  std::string Formatted(const char* section, int key, const std::string& argument) const;
  // Sets a control's text to a language text, expanded.
  void SetText(int controlId, const char* section, int key);
  void Show(int controlId);
  void Hide(int controlId);

  std::string WorkPath(const std::string& name) const;
  WindowHandle Owner() { return platform.windows.FormHandle(); }
  // Gives the control the focus when it can take it.
  void FocusIfPossible(int controlId);
  // A warning box of the wizard: owned by the window, with its caption.
  void Warn(const std::string& text);
  // "Setup - " and the application title: the caption of the boxes shown
  // before the window.
  std::string SetupCaption() const { return "Setup - " + appTitle; }

  // Releases the language, the configuration and the user variables, and
  // removes the work folder: what every way out of the program does.
  void ReleaseAndClean();
  // The same, then the process ends at once (the log names the code).
  [[noreturn]] void EndProcess(int code);
};

}  // namespace qz
