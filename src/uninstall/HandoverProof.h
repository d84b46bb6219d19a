#pragma once
#include <string>

#include "uninstall/CommandLine.h"
#include "platform/UninstallServices.h"

namespace qz {

// Why this process must not act as the original's copy or helper, as its
// command line asks; empty when the original started it. The proof is the
// handle to the original that only a program it started inherits (an
// unelevated process cannot start an elevated one that inherits its
// handles): it must name the /pid= process, running the /original=
// program, elevated whenever this process is; the copy's parent must be
// that process; the helper must run from the copy's file.
std::string HandOverRefusal(UninstallServices& services, const UninstallCommand& command);

}  // namespace qz
