#pragma once
#include <string>

#include "platform/win32/WinApi.h"

namespace qz {

// Makes the process take the DLLs it loads from the system folder only:
// never from the program's folder or the current folder.
void RestrictDllSearchToSystem();

// Loads a library from the system folder by its file name.
HMODULE LoadSystemLibrary(const char* fileName);

// The system's message text for an error code, without the line break.
std::string SystemErrorMessage(DWORD code);

}  // namespace qz
