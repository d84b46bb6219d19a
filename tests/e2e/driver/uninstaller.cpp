// qzuninstaller: stands in for the uninstaller of an earlier installation.
// Started as <folder>\Uninstall.exe, it removes the Add/Remove Programs
// entry named like its folder (the application's name) and leaves
// "uninstalled.txt" beside itself; with a file "refuse.txt" beside it, it
// only leaves the mark, as an uninstallation the user abandoned.

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  char* slash = path + length;
  while (slash > path && slash[-1] != '\\') --slash;
  slash[-1] = '\0';  // path: the folder
  char* name = slash;
  while (name > path && name[-1] != '\\') --name;

  char mark[MAX_PATH + 32];
  lstrcpyA(mark, path);
  lstrcatA(mark, "\\refuse.txt");
  const bool refuse = GetFileAttributesA(mark) != INVALID_FILE_ATTRIBUTES;
  lstrcpyA(mark, path);
  lstrcatA(mark, "\\uninstalled.txt");
  HANDLE file = CreateFileA(mark, FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, "ran\r\n", 5, &written, nullptr);
  CloseHandle(file);
  if (refuse) return 0;

  char key[MAX_PATH + 64] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  lstrcatA(key, name);
  return RegDeleteKeyA(HKEY_LOCAL_MACHINE, key) == ERROR_SUCCESS ? 0 : 3;
}
