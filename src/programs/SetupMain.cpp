// setup.exe: the stub that installs the package appended to it.
#include "app/Program.h"
#include "platform/win32/Win32ProgramEntry.h"

int main() { return qz::RunOverWin32Platform(qz::RunProgram); }
