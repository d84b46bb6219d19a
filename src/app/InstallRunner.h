#pragma once
#include "install/InstallRun.h"

namespace qz {

// Starts the install run for the progress page and the silent path. The
// wizard holds it as an interface, so that its tests can stand in for a run
// that completes, fails, stops or is cancelled.
class IInstallRunner {
 public:
  virtual ~IInstallRunner() = default;
  // Returns when the run completed; throws EInstallStopped after its fatal
  // stop.
  virtual void Run(const InstallRunParts& parts) = 0;
};

class InstallRunner : public IInstallRunner {
 public:
  void Run(const InstallRunParts& parts) override { RunInstall(parts); }
};

}  // namespace qz
