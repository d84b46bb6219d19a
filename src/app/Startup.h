#pragma once

namespace qz {

struct Wizard;

// Start-up, run by the window's creation handler before the window is
// shown: unpacks the package, opens the configuration and the language,
// checks the prerequisites, runs the start-up commands and defines the user
// variables, reads the page flags, deals with an earlier installation and
// prepares the destination and Start-menu choices. Returns for the wizard;
// a silent installation and every fatal condition end the process here.
void RunStartup(Wizard& wizard);

// The damaged-package way out: message, work folder removed, exit code 1.
[[noreturn]] void ExitCorrupted(Wizard& wizard);

// The silent path: the install run without pages, then the end of the
// process with its exit code.
[[noreturn]] void RunSilentInstall(Wizard& wizard);

}  // namespace qz
