#pragma once
#include "platform/Platform.h"

namespace qz {

// The program: application title "Setup", the wizard window, its message
// loop. Returns the process's exit code.
int RunProgram(Platform& platform);

}  // namespace qz
