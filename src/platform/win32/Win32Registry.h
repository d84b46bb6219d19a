#pragma once
#include "platform/Registry.h"

namespace qz {

// The registry API of this 32-bit process: reads with KEY_READ, writes with
// KEY_ALL_ACCESS, in the process's own view unless a read asks for the
// 64-bit one (KEY_WOW64_64KEY).
class Win32Registry : public IRegistry {
 public:
  std::optional<std::string> ReadString(RegistryRoot root, const std::string& key, const std::string& value) override;
  bool KeyExists(RegistryRoot root, const std::string& key) override;
  std::optional<RegistryValue> ReadValue(RegistryRoot root, const std::string& key, const std::string& value,
                                         RegistryView view) override;
  bool KeyExistsIn(RegistryRoot root, const std::string& key, RegistryView view) override;
  std::optional<std::vector<std::string>> SubKeys(RegistryRoot root, const std::string& key,
                                                  RegistryView view) override;
  bool CreateKey(RegistryRoot root, const std::string& key) override;
  bool WriteValue(RegistryRoot root, const std::string& key, const std::string& value,
                  const RegistryValue& data) override;
  bool DeleteValue(RegistryRoot root, const std::string& key, const std::string& value) override;
  bool DeleteKey(RegistryRoot root, const std::string& key) override;
  std::optional<std::vector<std::string>> ValueNames(RegistryRoot root, const std::string& key) override;
  std::uint32_t LastError() override { return lastError_; }

 private:
  // Keeps a failing code (the registry functions return it and leave the
  // thread's last error alone); true on success.
  bool Succeeded(long status);

  std::uint32_t lastError_ = 0;
};

}  // namespace qz
