#pragma once
// The functions of the shell (shell32.dll), COM (ole32.dll) and the common
// controls (comctl32.dll) that the programs call.
//
// None of these libraries is imported when a program loads: they are not
// among the libraries Windows always takes from its own folder, and neither
// are some of the libraries they import in turn. At load time they would be
// searched for first beside the program (a Downloads folder, or the
// installation's folder), before WinMain could narrow the search. They are
// bound here instead, on first use, from the system folder (the common
// controls from the side-by-side store when the manifest asks for them).
//
// Each accessor gives null when its library or one of its functions is
// missing; the callers treat that as the failure of the function they
// wanted. The programs call them from their one main thread.
#include "platform/win32/WinApi.h"
#include <commctrl.h>
#include <shlobj.h>

namespace qz {

struct ShellFunctions {
  decltype(&SHBrowseForFolderA) browseForFolder;
  decltype(&SHGetPathFromIDListA) pathFromIdList;
  decltype(&SHGetSpecialFolderLocation) specialFolderLocation;
  decltype(&ShellExecuteA) execute;
};
const ShellFunctions* Shell();

struct ComFunctions {
  decltype(&CoInitialize) initialize;
  decltype(&CoUninitialize) uninitialize;
  decltype(&CoCreateInstance) createInstance;
  decltype(&CoTaskMemFree) taskMemFree;
};
const ComFunctions* Com();

struct CommonControlFunctions {
  decltype(&InitCommonControlsEx) initCommonControlsEx;
};
const CommonControlFunctions* CommonControls();

// Loads the common controls: by name when the process's manifest redirects
// that name to the side-by-side store (a load by the system folder's path
// would bypass the redirection and give version 5), else by the system
// folder's path.
HMODULE LoadCommonControls();

}  // namespace qz
