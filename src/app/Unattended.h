#pragma once
#include "app/CommandLine.h"
#include "platform/Platform.h"

namespace qz {

// What the command line settles before the program changes anything:
// starts the log and writes its head (version, arguments, system,
// elevation), shows the switches for "/?", refuses a destination that
// cannot be installed to. The exit code to end with, or -1 to go on.
int SettleCommandLine(Platform& platform, const SetupCommand& command);

// Writes the exit code to the log and returns it.
int LoggedExit(ILog& log, int code);

}  // namespace qz
