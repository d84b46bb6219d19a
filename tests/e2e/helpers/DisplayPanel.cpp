// desk.cpl: a stand-in for the Display control panel, which Wine does not
// have. rundll32 calls its InstallScreenSaver with the screen saver's path;
// the stand-in writes what it was handed into C:\qz-screensaver.txt and,
// as the panel does, makes it the user's screen saver (SCRNSAVE.EXE of
// HKCU\Control Panel\Desktop).
#include <windows.h>

#include <cstdio>

extern "C" __declspec(dllexport) void CALLBACK InstallScreenSaver(HWND, HINSTANCE, LPSTR commandLine, int) {
  const char* path = commandLine ? commandLine : "";
  HKEY desktop = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &desktop,
                      nullptr) == ERROR_SUCCESS) {
    RegSetValueExA(desktop, "SCRNSAVE.EXE", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), lstrlenA(path) + 1);
    RegCloseKey(desktop);
  }
  // The file last: a test that sees it sees the setting too.
  if (FILE* file = std::fopen("C:\\qz-screensaver.txt", "wb")) {
    std::fprintf(file, "%s\n", path);
    std::fclose(file);
  }
}
