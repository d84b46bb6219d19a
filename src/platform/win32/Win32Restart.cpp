/*
 * Asks Windows to restart the machine. ExitWindowsEx with EWX_REBOOT needs the shutdown privilege
 * enabled in the process token, so EnableShutdownPrivilege has to run before RequestRestart.
 */
#include "platform/win32/Win32SystemQueries.h"

#include "platform/win32/WinApi.h"

namespace qz {

bool Win32SystemQueries::RequestRestart() { return ExitWindowsEx(EWX_REBOOT, 0) != FALSE; }

bool Win32SystemQueries::EnableShutdownPrivilege() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  TOKEN_PRIVILEGES privileges = {};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  const bool enabled = LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid) &&
                       AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
  CloseHandle(token);
  return enabled;
}

}  // namespace qz
