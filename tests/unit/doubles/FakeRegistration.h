#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/Registration.h"

namespace qz::test {

class MemoryFileSystem;

// Registrations as a test arranges them: each library or type library
// answers what the test says it does (a file that does not exist does not
// load), and every call is kept for the assertions.
class FakeRegistration : public IRegistration {
 public:
  explicit FakeRegistration(MemoryFileSystem& files) : files_(files) {}

  ServerCall RegisterServer(const std::string& path) override;
  ServerCall UnregisterServer(const std::string& path) override;
  TypeLibraryResult RegisterTypeLibrary(const std::string& path, const std::string& helpFolder) override;
  TypeLibraryRemoval UnregisterTypeLibrary(const std::string& path) override;
  bool AddFont(const std::string& path) override;
  bool RemoveFont(const std::string& path) override;
  void BroadcastFontChange() override { ++fontBroadcasts; }
  bool ReloadWallpaper() override {
    ++wallpaperReloads;
    return wallpaperReloadSucceeds;
  }
  bool SetWallpaper(const std::string& path) override {
    wallpapersSet.push_back(path);
    return wallpaperReloadSucceeds;
  }
  void BroadcastSettingChange(const std::string& area) override { settingChanges.push_back(area); }
  // As the system's: the loader's code for a library that does not load
  // (ERROR_MOD_NOT_FOUND, ERROR_BAD_EXE_FORMAT), ERROR_PROC_NOT_FOUND for a
  // missing export, the HRESULT of a failed call; none for a font.
  std::uint32_t LastError() override { return lastError; }

  static constexpr std::uint32_t kModuleNotFound = 126, kProcNotFound = 127, kBadExeFormat = 193;
  static constexpr std::uint32_t kFail = 0x80004005u, kCantLoadLibrary = 0x80029C4Au;
  // The code a failing call for the path leaves, in place of the above.
  std::map<std::string, std::uint32_t> codes;
  std::uint32_t lastError = 0;

  // What an existing library's call returns, by path (default Succeeded).
  std::map<std::string, ServerCall> servers;
  // What an existing type library file gives, by path (default Registered).
  std::map<std::string, TypeLibraryResult> typeLibraries;
  // Font files the system does not take.
  std::vector<std::string> badFonts;
  // What removing an existing type library's registration gives, by path
  // (default Removed).
  std::map<std::string, TypeLibraryRemoval> typeLibraryRemovals;
  bool wallpaperReloadSucceeds = true;

  std::vector<std::string> registered;    // libraries whose DllRegisterServer ran
  std::vector<std::string> unregistered;  // libraries whose DllUnregisterServer ran
  std::vector<std::pair<std::string, std::string>> typeLibraryCalls;  // path, help folder
  std::vector<std::string> fonts;  // fonts added and not removed again
  std::vector<std::string> typeLibrariesRemoved;
  std::vector<std::string> fontsRemoved;
  int fontBroadcasts = 0;
  int wallpaperReloads = 0;
  std::vector<std::string> wallpapersSet;
  std::vector<std::string> settingChanges;

 private:
  ServerCall Call(const std::string& path, std::vector<std::string>& calls);
  std::uint32_t Code(const std::string& path, std::uint32_t otherwise);
  MemoryFileSystem& files_;
};

}  // namespace qz::test
