#pragma once
#include <cstdint>
#include <string>

#include "platform/UninstallServices.h"

namespace qz {

// The copy's work: undoes the installation whose record lies beside the
// original program, asking and telling as the record says (or nothing,
// silent), and starts the helper for what the original held. Returns the
// exit code: 0 done, 1 nothing changed (declined, cancelled, no usable
// record, no rights), 2 stopped part-way, 3 done with entries passed over.
// A removal left to the next start of Windows counts as done.
// `log`, when wanted, is passed on to the helper, and so is the inherited
// handle to the original, `originalHandle`.
int Uninstall(UninstallServices& services, const std::string& originalProgram, std::uint32_t originalId, bool silent,
              const LogRequest& log = {}, std::uint32_t originalHandle = 0);

}  // namespace qz
