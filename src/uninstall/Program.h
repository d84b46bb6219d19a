#pragma once
#include "platform/UninstallServices.h"

namespace qz {

// The uninstaller: reads its command line and plays its role (the
// original, its copy or the helper). Returns the process's exit code.
int RunUninstaller(UninstallServices& services);

}  // namespace qz
