#pragma once
#include <cstdint>

namespace qz {

// The state that start-up, the pages, the install run and the ways out
// share. One instance lives as long as the wizard; it is passed to whoever
// needs it.
struct SetupState {
  // The page shown last, 1 to 10; 0 before the first is shown.
  int CurrentPage = 0;
  // Pages 1 to 9 (index 0 unused).
  bool PageEnabled[10] = {};
  // An operation of the install run failed, or a line of it could not do
  // what it says, and the run went on.
  bool InstallErrors = false;
  // The same for a line that start-up carries out ([Commands] before the
  // installation, [Variables]); the run's start does not clear it.
  bool StartupErrors = false;
  // What the finish page and the exit code tell: something failed or was
  // passed over (exit code 3).
  bool CompletedWithErrors() const { return InstallErrors || StartupErrors; }
  // The user confirmed cancelling while the progress page was shown.
  bool CancelRequested = false;
  // The install run writes the uninstall record into the installation folder.
  bool UninstallEnabled = false;
  // Set by start-up; the first activation of the window clears it.
  bool FirstActivation = false;
  // No wizard page is shown ("/s" or SilentInstall).
  bool Silent = false;
  // Offset in the program file of the next payload cabinet.
  std::int32_t PayloadCursor = 0;
};

}  // namespace qz
