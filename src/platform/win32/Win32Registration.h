#pragma once
#include "platform/Registration.h"

namespace qz {

// Self-registering libraries, type libraries (oleaut32, loaded from the
// system folder at the first use), fonts, the wallpaper and the change
// broadcasts.
class Win32Registration : public IRegistration {
 public:
  ServerCall RegisterServer(const std::string& path) override;
  ServerCall UnregisterServer(const std::string& path) override;
  TypeLibraryResult RegisterTypeLibrary(const std::string& path, const std::string& helpFolder) override;
  TypeLibraryRemoval UnregisterTypeLibrary(const std::string& path) override;
  bool AddFont(const std::string& path) override;
  bool RemoveFont(const std::string& path) override;
  void BroadcastFontChange() override;
  bool ReloadWallpaper() override;
  bool SetWallpaper(const std::string& path) override;
  void BroadcastSettingChange(const std::string& area) override;
  std::uint32_t LastError() override { return lastError_; }

  // How long one window may take to answer a broadcast.
  static constexpr unsigned kBroadcastTimeoutMs = 5000;

 private:
  void* oleaut32_ = nullptr;
  std::uint32_t lastError_ = 0;
};

}  // namespace qz
