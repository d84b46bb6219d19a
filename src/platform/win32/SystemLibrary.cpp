/*
 * Keeps the process from loading libraries out of the program's or the current folder, loads named
 * libraries by their full system-folder path, and turns error codes into the system's message
 * text. The program entry calls RestrictDllSearchToSystem before anything else, so the restriction
 * is in place before any later library load.
 */
#include "platform/win32/SystemLibrary.h"

namespace qz {

namespace {
constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
}

void RestrictDllSearchToSystem() {
  // SetDefaultDllDirectories exists from Windows 7 with its update and on
  // every later version; older systems get the current folder removed.
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  // Looked up by name rather than linked, so the program still starts where kernel32 lacks the
  // function; a missing entry and a failing call both take the fallback.
  auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (!setDefault || !setDefault(kSearchSystem32)) SetDllDirectoryA("");
}

HMODULE LoadSystemLibrary(const char* fileName) {
  char path[MAX_PATH + 32];
  const UINT length = GetSystemDirectoryA(path, MAX_PATH);
  // A length of zero is a failure, and one of MAX_PATH or more means the folder did not fit;
  // either way nothing is loaded, rather than searching for a bare name.
  if (length == 0 || length >= MAX_PATH) return nullptr;
  lstrcatA(path, "\\");
  lstrcatA(path, fileName);
  return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

std::string SystemErrorMessage(DWORD code) {
  char* buffer = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = length && buffer ? std::string(buffer, length) : std::string();
  if (buffer) LocalFree(buffer);
  // Trims the trailing line break, spaces and final full stop that system messages end with, so
  // "Access is denied.\r\n" becomes "Access is denied".
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  return text;
}

}  // namespace qz
