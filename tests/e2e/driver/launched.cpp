// qzlaunched: a program that a finish option of the setup program starts.
// It appends its command line to "launched.txt" beside itself and ends, so
// that a scenario can tell that, and how, it was started.

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  char* slash = path + length;
  while (slash > path && slash[-1] != '\\') --slash;
  lstrcpyA(slash, "launched.txt");
  // Two options may start it at once: the second waits while the first
  // holds the file, rather than losing its line.
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int tries = 0; tries < 300; ++tries) {
    file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION) break;
    Sleep(100);
  }
  if (file == INVALID_HANDLE_VALUE) return 2;
  char line[4096];
  lstrcpynA(line, arguments, sizeof line - 2);
  lstrcatA(line, "\r\n");
  const int size = lstrlenA(line);
  DWORD written = 0;
  const BOOL ok = WriteFile(file, line, static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(file);
  return ok && written == static_cast<DWORD>(size) ? 0 : 3;
}
