// Uninstall.exe: removes what the record beside it lists.
#include "platform/win32/Win32ProgramEntry.h"
#include "uninstall/Program.h"

int main() { return qz::RunOverWin32UninstallServices(qz::RunUninstaller); }
