/*
 * Registers and unregisters self-registering libraries and type libraries, adds and removes fonts,
 * sets the wallpaper and broadcasts setting changes. Each server call loads the library by its
 * full path, runs its exported entry and frees it again. Type-library work borrows functions from
 * oleaut32, loaded once and kept in oleaut32_. Loader errors and HRESULTs land in lastError_ for
 * LastError.
 */
#include "platform/win32/Win32Registration.h"

#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Com.h"

namespace qz {

namespace {

constexpr DWORD kSearchDllLoadDir = 0x00000100;   // LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR
constexpr DWORD kSearchDefaultDirs = 0x00001000;  // LOAD_LIBRARY_SEARCH_DEFAULT_DIRS

// An installed library, by its full path. The libraries it needs are
// looked for beside it and in the system folder, as they would be for the
// program it belongs to; where the system lacks the search flags, beside it
// and along the standard search.
HMODULE LoadInstalledLibrary(const std::string& path) {
  HMODULE library = LoadLibraryExA(path.c_str(), nullptr, kSearchDllLoadDir | kSearchDefaultDirs);
  // Only ERROR_INVALID_PARAMETER, the answer of a system that does not know the search flags,
  // leads to the second try, so a missing or broken file keeps its own error.
  if (!library && GetLastError() == ERROR_INVALID_PARAMETER)
    library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  return library;
}

// The call's outcome; `code` takes the loader's error or the entry's HRESULT.
ServerCall CallServerEntry(const std::string& path, const char* entry, std::uint32_t& code) {
  HMODULE library = LoadInstalledLibrary(path);
  // Read at once, so after a failed load `code` holds the loader's error; after a successful load
  // it is overwritten below.
  code = GetLastError();
  if (!library) return ServerCall::NotLoaded;
  using EntryFn = HRESULT(WINAPI*)();
  auto call = SystemFunction<EntryFn>(library, entry);
  // A missing entry is reported as ERROR_PROC_NOT_FOUND; otherwise the entry's HRESULT is kept as
  // an unsigned value and tested with SUCCEEDED below.
  code = call ? static_cast<std::uint32_t>(call()) : ERROR_PROC_NOT_FOUND;
  const ServerCall result = !call ? ServerCall::NoEntry : SUCCEEDED(code) ? ServerCall::Succeeded : ServerCall::Failed;
  // Freed only after the entry has returned, on every path past a successful load, so no library
  // stays loaded after the call.
  FreeLibrary(library);
  return result;
}

// A function of oleaut32, which is loaded from the system folder at the
// first use and kept in `library`.
template <typename Function>
Function Automation(void*& library, const char* name) {
  if (!library) library = LoadSystemLibrary("oleaut32.dll");
  return SystemFunction<Function>(static_cast<HMODULE>(library), name);
}

using LoadTypeLibFn = HRESULT(WINAPI*)(const OLECHAR*, ITypeLib**);

void Broadcast(UINT message, LPARAM lParam) {
  DWORD_PTR answer = 0;
  // SMTO_ABORTIFHUNG lets hung windows be skipped instead of holding up the broadcast; the answer
  // is not used.
  SendMessageTimeoutA(HWND_BROADCAST, message, 0, lParam, SMTO_ABORTIFHUNG,
                      Win32Registration::kBroadcastTimeoutMs, &answer);
}

}  // namespace

ServerCall Win32Registration::RegisterServer(const std::string& path) {
  return CallServerEntry(path, "DllRegisterServer", lastError_);
}

ServerCall Win32Registration::UnregisterServer(const std::string& path) {
  return CallServerEntry(path, "DllUnregisterServer", lastError_);
}

TypeLibraryResult Win32Registration::RegisterTypeLibrary(const std::string& path, const std::string& helpFolder) {
  using RegisterTypeLibFn = HRESULT(WINAPI*)(ITypeLib*, const OLECHAR*, const OLECHAR*);
  auto load = Automation<LoadTypeLibFn>(oleaut32_, "LoadTypeLib");
  auto registerLibrary = Automation<RegisterTypeLibFn>(oleaut32_, "RegisterTypeLib");
  if (!load || !registerLibrary) return TypeLibraryResult::NotLoaded;

  const std::wstring widePath = WideText(path);
  ITypeLib* library = nullptr;
  HRESULT result = load(widePath.c_str(), &library);
  // Holds the load's HRESULT, replaced below by the registration's when the load succeeds.
  lastError_ = static_cast<std::uint32_t>(result);
  if (FAILED(result) || !library) return TypeLibraryResult::NotLoaded;
  const std::wstring wideHelp = WideText(helpFolder);
  result = registerLibrary(library, widePath.c_str(), wideHelp.c_str());
  lastError_ = static_cast<std::uint32_t>(result);
  library->Release();
  return SUCCEEDED(result) ? TypeLibraryResult::Registered : TypeLibraryResult::Failed;
}

TypeLibraryRemoval Win32Registration::UnregisterTypeLibrary(const std::string& path) {
  using UnRegisterTypeLibFn = HRESULT(WINAPI*)(REFGUID, WORD, WORD, LCID, SYSKIND);
  auto load = Automation<LoadTypeLibFn>(oleaut32_, "LoadTypeLib");
  auto unregister = Automation<UnRegisterTypeLibFn>(oleaut32_, "UnRegisterTypeLib");
  if (!load || !unregister) return TypeLibraryRemoval::NotLoaded;

  const std::wstring widePath = WideText(path);
  ITypeLib* library = nullptr;
  // The identity to remove (GUID, version, locale, platform) is read from the library file itself,
  // so the file has to load for its registration to go.
  if (FAILED(load(widePath.c_str(), &library)) || !library) return TypeLibraryRemoval::NotLoaded;
  TLIBATTR* attributes = nullptr;
  HRESULT removed = E_FAIL;
  // When the attributes cannot be read, removed stays E_FAIL and the result is Failed.
  if (SUCCEEDED(library->GetLibAttr(&attributes)) && attributes) {
    removed = unregister(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum, attributes->lcid,
                         attributes->syskind);
    library->ReleaseTLibAttr(attributes);
  }
  library->Release();
  return SUCCEEDED(removed) ? TypeLibraryRemoval::Removed : TypeLibraryRemoval::Failed;
}

bool Win32Registration::AddFont(const std::string& path) {
  // With the code cleared first, a failure that sets none leaves lastError_ at 0 rather than at an
  // older error.
  SetLastError(0);  // the call may fail without a code
  const bool added = AddFontResourceA(path.c_str()) > 0;
  lastError_ = added ? 0 : GetLastError();
  return added;
}

bool Win32Registration::RemoveFont(const std::string& path) { return RemoveFontResourceA(path.c_str()) != FALSE; }

void Win32Registration::BroadcastFontChange() { Broadcast(WM_FONTCHANGE, 0); }

bool Win32Registration::ReloadWallpaper() {
  // Without SPIF_UPDATEINIFILE nothing is written to the user profile; SPIF_SENDWININICHANGE
  // announces the change.
  return SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, nullptr, SPIF_SENDWININICHANGE) != FALSE;
}

bool Win32Registration::SetWallpaper(const std::string& path) {
  std::string file = path;  // the call takes a writable text
  // SPIF_UPDATEINIFILE keeps the new wallpaper in the user's profile, unlike ReloadWallpaper, and
  // the change is announced to all windows.
  return SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, file.data(), SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE) !=
         FALSE;
}

void Win32Registration::BroadcastSettingChange(const std::string& area) {
  // The text stays valid through the call, since the broadcast returns only after the windows have
  // answered or timed out.
  Broadcast(WM_SETTINGCHANGE, reinterpret_cast<LPARAM>(area.c_str()));
}

}  // namespace qz
