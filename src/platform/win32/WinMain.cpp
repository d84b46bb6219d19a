#include "platform/win32/WinApi.h"

#include "app/Program.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Platform.h"

namespace __gnu_cxx {
// The library's default terminate handler prints a demangled message and
// drags in the demangler; a GUI program has nowhere to print it.
void __verbose_terminate_handler() { ExitProcess(3); }
}  // namespace __gnu_cxx

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  qz::RestrictDllSearchToSystem();
  qz::Win32Platform platform;
  qz::Platform services = platform.Services();
  return qz::RunProgram(services);
}
