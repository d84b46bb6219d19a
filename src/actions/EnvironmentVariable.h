#pragma once
#include <optional>
#include <string>

#include "platform/Registry.h"

namespace qz {

// Where the system's environment variables live, under HKEY_LOCAL_MACHINE.
inline constexpr const char* kEnvironmentKey = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// Writes a system environment variable, keeping the type of its current
// string value (REG_EXPAND_SZ stays so); a new one that refers to other
// variables (%NAME%) is an expandable string. False when the write fails.
bool WriteEnvironmentVariable(IRegistry& registry, const std::string& name, const std::optional<RegistryValue>& current,
                              const std::string& text);

}  // namespace qz
