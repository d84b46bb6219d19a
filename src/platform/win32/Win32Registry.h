#pragma once
#include "platform/Registry.h"

namespace qz {

// Reads with KEY_READ, in the registry view of this 32-bit process.
class Win32Registry : public IRegistry {
 public:
  std::optional<std::string> ReadString(RegistryRoot root, const std::string& key, const std::string& value) override;
  bool KeyExists(RegistryRoot root, const std::string& key) override;
};

}  // namespace qz
