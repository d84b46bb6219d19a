#pragma once
#include <string>

#include "platform/win32/WinApi.h"

namespace qz {

// A text of the program (ANSI code page) as the UTF-16 text COM takes.
std::wstring WideText(const std::string& text);

// A function of a library of the system folder, looked up once the library
// is loaded; null when either is missing.
template <typename Function>
Function SystemFunction(HMODULE library, const char* name) {
  return library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

}  // namespace qz
