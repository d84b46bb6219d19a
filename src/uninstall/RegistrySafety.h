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

}  // namespace qz
