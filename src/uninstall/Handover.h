#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "uninstall/CommandLine.h"
#include "platform/UninstallServices.h"

namespace qz {

// The original program's part: copies itself to kUninstallerCopyName in a
// new folder of its own under the temporary folder (QZU and random digits,
// which only administrators may change when elevated), holds the copy's
// file against being replaced, starts the copy with its own path, process
// id and a handle to itself that the copy inherits, waits for it and
// returns its exit code (2 for a copy that ended otherwise than the
// uninstaller ends); then removes the copy and its folder, or marks them
// for deletion at the next start of Windows while the helper still runs
// from the copy. When the copy cannot be made or started: a message (none
// when silent) and 1.
// `log`, when wanted, is passed on to the copy.
int RunCopy(UninstallServices& services, bool silent, const LogRequest& log = {});

// The helper's part: waits (through the inherited handle) until the
// original has ended, then removes the original's file and its folder when
// that is empty; never another path. What cannot go is marked for deletion
// at the next start of Windows.
void RemoveOriginal(UninstallServices& services, const UninstallCommand& command);

}  // namespace qz
