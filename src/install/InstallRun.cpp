#include "install/InstallRun.h"

namespace qz {

void RunInstall(const InstallRunParts&) {
  // Not built yet: the run installs nothing.
}

}  // namespace qz
