#pragma once
#include <string>

namespace qz {

// How a COM server library answered its self-registration call.
enum class ServerCall {
  NotLoaded,  // the library did not load
  NoEntry,    // it lacks the export
  Failed,     // the export returned a failure code
  Succeeded,
};

enum class TypeLibraryResult {
  NotLoaded,  // the file is no type library the system can load
  Failed,     // loaded, but the registration was refused
  Registered,
};

enum class TypeLibraryRemoval {
  NotLoaded,  // the file is no type library the system can load
  Failed,     // loaded, but the system kept its registration
  Removed,
};

// Registrations with the system and the broadcasts that tell the running
// programs of a change.
class IRegistration {
 public:
  virtual ~IRegistration() = default;
  // Loads the library from its path and calls DllRegisterServer (or
  // DllUnregisterServer) once, then frees it.
  virtual ServerCall RegisterServer(const std::string& path) = 0;
  virtual ServerCall UnregisterServer(const std::string& path) = 0;
  // Loads a type library from its file and registers it with that path and
  // the help folder.
  virtual TypeLibraryResult RegisterTypeLibrary(const std::string& path, const std::string& helpFolder) = 0;
  // Loads a type library from its file and removes the registration of its
  // identity, version, language and platform.
  virtual TypeLibraryRemoval UnregisterTypeLibrary(const std::string& path) = 0;
  // Adds a font file to the system's font table for this session.
  virtual bool AddFont(const std::string& path) = 0;
  // Takes a font file out of the system's font table; false when it was
  // not in it.
  virtual bool RemoveFont(const std::string& path) = 0;
  // WM_FONTCHANGE to every top-level window; a window that does not answer
  // is given up on after a while.
  virtual void BroadcastFontChange() = 0;
  // Tells the system to take the desktop wallpaper from the user's
  // settings anew (SPI_SETDESKWALLPAPER) and the programs that it changed.
  virtual bool ReloadWallpaper() = 0;
  // Makes the picture at the path the desktop wallpaper and keeps it in the
  // user's settings (SPI_SETDESKWALLPAPER with the path); an empty path
  // takes the wallpaper away.
  virtual bool SetWallpaper(const std::string& path) = 0;
  // WM_SETTINGCHANGE with the name of the changed area ("Environment") to
  // every top-level window; one that does not answer is given up on.
  virtual void BroadcastSettingChange(const std::string& area) = 0;
  // The system's code of the last registration that failed or did not
  // load (the library's HRESULT, or the loader's error code), for the log;
  // 0 when the system gave none.
  virtual std::uint32_t LastError() = 0;
};

}  // namespace qz
