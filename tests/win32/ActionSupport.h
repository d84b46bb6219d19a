#pragma once
// Helpers of the Win32 tests of the install actions: reading a link back
// through the shell, the test helpers' folder, registry reads.
#include <windows.h>

#include <optional>
#include <string>

#include "platform/ShellLinks.h"

namespace qzt {

// The link at the path as the shell reads it; nullopt when it does not load.
std::optional<qz::ShellLink> ReadShellLink(const std::string& path);

// A helper program or library of tests/e2e/helpers: beside this program,
// else in the build folder it was made in.
std::string HelperPath(const std::string& name);

// A value of the registry as it is stored (type and bytes); nullopt when
// missing. view: 0, KEY_WOW64_32KEY or KEY_WOW64_64KEY.
std::optional<std::pair<DWORD, std::string>> RegistryBytes(HKEY root, const std::string& key,
                                                           const std::string& value, REGSAM view = 0);

}  // namespace qzt
