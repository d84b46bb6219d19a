#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "uninstall/UninstallServices.h"

namespace qz {

// The original program's part: copies itself to kUninstallerCopyName in the
// temporary folder, starts the copy with its own path and process id,
// waits for it and returns its exit code (2 for a copy that ended
// otherwise than the uninstaller ends); then removes the copy, or marks it
// for deletion at the next start of Windows while the helper still runs
// from it. When the copy cannot be made or started: a message (none when
// silent) and 1.
// `log`, when wanted, is passed on to the copy.
int RunCopy(UninstallServices& services, bool silent, const LogRequest& log = {});

// The helper's part: waits until the original has ended, then removes the
// leftovers in order (files, then the folders that held them); what still
// cannot go is marked for deletion at the next start of Windows.
void RemoveLeftovers(UninstallServices& services, std::uint32_t originalId, const std::vector<std::string>& leftovers);

}  // namespace qz
