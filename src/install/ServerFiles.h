#pragma once
#include <string>

namespace qz {

struct Platform;

// Asks a COM server library that stands in the way of an overwrite to
// unregister itself (its DllUnregisterServer, when it has one). Reports
// nothing; gives up silently at the first step that fails.
void UnregisterServerFile(Platform& platform, const std::string& path);

}  // namespace qz
