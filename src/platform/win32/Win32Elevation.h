#pragma once
#include "platform/win32/WinApi.h"

namespace qz {

// Whether a token is elevated (TokenElevation); where the system has no
// elevation (before Vista): whether the token holds the Administrators
// group, enabled.
bool TokenIsElevated(HANDLE token);

// The same of this process's token.
bool ProcessIsElevated();

}  // namespace qz
