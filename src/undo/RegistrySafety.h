#pragma once
#include <string_view>

#include "platform/Registry.h"

namespace qz {

class ISystem;

// Whether a recorded key must not be deleted, whatever the record says: a
// root, a key directly under a root (but the file types and classes
// directly under HKEY_CLASSES_ROOT, which installations make), a key that
// Windows keeps for itself (Software\Microsoft, Software\Classes, the
// Add/Remove list itself, the system's classes and file types, …), in
// either view and under HKEY_USERS alike.
bool RefusesRegistryKey(ISystem& system, RegistryRoot root, std::string_view key);

// Whether a recorded value must not be deleted, whatever the record says:
// the default value of a key that RefusesRegistryKey refuses (a system file
// type's class), any value of a key whose values are all Windows' own (the
// current version's keys, the shell folders, the session manager), and
// Windows' own values among an installation's (the system's environment
// variables, the logon shell and its start program, a user's TEMP and TMP).
// Values an installation adds to Windows' keys (a Run entry, say) are not.
bool RefusesRegistryValue(ISystem& system, RegistryRoot root, std::string_view key, std::string_view value);

// Whether the environment variable is one that Windows defines itself
// (Path, ComSpec, PATHEXT, windir, TEMP, …), in any case.
bool IsWindowsVariable(ISystem& system, std::string_view name);

}  // namespace qz
