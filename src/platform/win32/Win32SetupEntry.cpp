/*
 * Runs a program over the Win32 platform's services and returns its result. The library search is
 * narrowed first, before any service is built or loads a library.
 */
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/Win32ProgramEntry.h"

namespace qz {

int RunOverWin32Platform(int (*program)(Platform&)) {
  RestrictDllSearchToSystem();
  Win32Platform platform;
  Platform services = platform.Services();
  return program(services);
}

}  // namespace qz
