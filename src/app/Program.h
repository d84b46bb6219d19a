#pragma once
#include "platform/Platform.h"

namespace qz {

// The program: application title "Setup", the wizard window, its message
// loop. Returns the process's exit code: 0 completed, 1 ended before the
// installation, 3 completed with errors (the other ways out end the process
// where they happen).
int RunProgram(Platform& platform);

}  // namespace qz
