#include "platform/win32/Win32System.h"

#include "platform/win32/Win32ShellLibraries.h"

namespace qz {

std::optional<std::string> Win32Dialogs::BrowseForFolder(WindowHandle owner, const std::string& title) {
  BROWSEINFOA browse = {};
  browse.hwndOwner = static_cast<HWND>(owner);
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS;
  // The shell's dialog wants COM on the thread; a second initialisation is
  // counted and undone alike.
  const ShellFunctions* shell = Shell();
  const ComFunctions* com = Com();
  if (!shell || !com) return std::nullopt;
  const HRESULT started = com->initialize(nullptr);
  LPITEMIDLIST chosen = shell->browseForFolder(&browse);
  if (SUCCEEDED(started)) com->uninitialize();
  if (!chosen) return std::nullopt;
  char path[MAX_PATH + 1] = {};
  const bool hasPath = shell->pathFromIdList(chosen, path) != FALSE;
  com->taskMemFree(chosen);
  if (!hasPath) return std::nullopt;
  return std::string(path);
}

}  // namespace qz
