#pragma once
#include <string>

#include "model/SetupState.h"
#include "package/IniFile.h"
#include "package/SetupConfig.h"
#include "package/TextMacros.h"
#include "platform/Error.h"
#include "platform/Platform.h"

namespace qz {

// The install run's fatal stop: its message has been shown, what the run
// changed has been undone, and everything the run held is released when
// this leaves it. The caller ends the program (work folder removed, exit
// code 2) without the finish page.
class EInstallStopped : public Error {
 public:
  using Error::Error;
  ~EInstallStopped() override;
};

// What the install run works with; the wizard owns all of it.
struct InstallRunParts {
  Platform& platform;
  TextMacros& macros;
  const SetupConfig& config;
  const IniFile& language;
  SetupState& state;
  IFormControls& controls;
  std::string workFolder;
};

// Copies the payload files out of the package, runs the actions, writes the
// uninstall record and the Add/Remove entry. Returns when the run is
// complete; throws EInstallStopped on its fatal stop or a cancel, after
// rolling back what it changed.
void RunInstall(const InstallRunParts& parts);

}  // namespace qz
