#pragma once

namespace qz {

struct Platform;
struct UninstallServices;

// The programs' entries hand their flow to these: each narrows where the
// process loads libraries from, builds the real services that flow uses and
// runs it. The entries themselves stay free of the system's headers.
int RunOverWin32Platform(int (*program)(Platform&));
int RunOverWin32UninstallServices(int (*program)(UninstallServices&));

}  // namespace qz
