#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qz {

enum class RegistryRoot : std::uint32_t {
  ClassesRoot = 0x80000000u,
  CurrentUser = 0x80000001u,
  LocalMachine = 0x80000002u,
  Users = 0x80000003u,
};

// The registry as the program reads and writes it (the view of a 32-bit
// process).
class IRegistry {
 public:
  virtual ~IRegistry() = default;
  // A string value of a key opened for reading; nullopt when the key or the
  // value is missing or not a string.
  virtual std::optional<std::string> ReadString(RegistryRoot root, const std::string& key,
                                                const std::string& value) = 0;
  virtual bool KeyExists(RegistryRoot root, const std::string& key) = 0;
};

}  // namespace qz
