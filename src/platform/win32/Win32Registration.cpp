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
  if (!library && GetLastError() == ERROR_INVALID_PARAMETER)
    library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  return library;
}

ServerCall CallServerEntry(const std::string& path, const char* entry) {
  HMODULE library = LoadInstalledLibrary(path);
  if (!library) return ServerCall::NotLoaded;
  using EntryFn = HRESULT(WINAPI*)();
  auto call = SystemFunction<EntryFn>(library, entry);
  const ServerCall result = !call ? ServerCall::NoEntry : SUCCEEDED(call()) ? ServerCall::Succeeded : ServerCall::Failed;
  FreeLibrary(library);
  return result;
}

void Broadcast(UINT message, LPARAM lParam) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(HWND_BROADCAST, message, 0, lParam, SMTO_ABORTIFHUNG,
                      Win32Registration::kBroadcastTimeoutMs, &answer);
}

}  // namespace

ServerCall Win32Registration::RegisterServer(const std::string& path) {
  return CallServerEntry(path, "DllRegisterServer");
}

ServerCall Win32Registration::UnregisterServer(const std::string& path) {
  return CallServerEntry(path, "DllUnregisterServer");
}

TypeLibraryResult Win32Registration::RegisterTypeLibrary(const std::string& path, const std::string& helpFolder) {
  if (!oleaut32_) oleaut32_ = LoadSystemLibrary("oleaut32.dll");
  HMODULE oleaut32 = static_cast<HMODULE>(oleaut32_);
  using LoadTypeLibFn = HRESULT(WINAPI*)(const OLECHAR*, ITypeLib**);
  using RegisterTypeLibFn = HRESULT(WINAPI*)(ITypeLib*, const OLECHAR*, const OLECHAR*);
  auto load = SystemFunction<LoadTypeLibFn>(oleaut32, "LoadTypeLib");
  auto registerLibrary = SystemFunction<RegisterTypeLibFn>(oleaut32, "RegisterTypeLib");
  if (!load || !registerLibrary) return TypeLibraryResult::NotLoaded;

  const std::wstring widePath = WideText(path);
  ITypeLib* library = nullptr;
  if (FAILED(load(widePath.c_str(), &library)) || !library) return TypeLibraryResult::NotLoaded;
  const std::wstring wideHelp = WideText(helpFolder);
  const HRESULT registered = registerLibrary(library, widePath.c_str(), wideHelp.c_str());
  library->Release();
  return SUCCEEDED(registered) ? TypeLibraryResult::Registered : TypeLibraryResult::Failed;
}

bool Win32Registration::AddFont(const std::string& path) { return AddFontResourceA(path.c_str()) > 0; }

void Win32Registration::BroadcastFontChange() { Broadcast(WM_FONTCHANGE, 0); }

bool Win32Registration::ReloadWallpaper() {
  return SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, nullptr, SPIF_SENDWININICHANGE) != FALSE;
}

void Win32Registration::BroadcastSettingChange(const std::string& area) {
  Broadcast(WM_SETTINGCHANGE, reinterpret_cast<LPARAM>(area.c_str()));
}

}  // namespace qz
