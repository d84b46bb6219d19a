#include "platform/win32/Win32System.h"

#include "platform/win32/WinApi.h"
#include <shlobj.h>

namespace qz {

std::optional<std::string> Win32Dialogs::BrowseForFolder(WindowHandle owner, const std::string& title) {
  BROWSEINFOA browse = {};
  browse.hwndOwner = static_cast<HWND>(owner);
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS;
  // The shell's dialog wants COM on the thread; a second initialisation is
  // counted and undone alike.
  const HRESULT com = CoInitialize(nullptr);
  LPITEMIDLIST chosen = SHBrowseForFolderA(&browse);
  if (SUCCEEDED(com)) CoUninitialize();
  if (!chosen) return std::nullopt;
  char path[MAX_PATH + 1] = {};
  const bool hasPath = SHGetPathFromIDListA(chosen, path) != FALSE;
  CoTaskMemFree(chosen);
  if (!hasPath) return std::nullopt;
  return std::string(path);
}

}  // namespace qz
