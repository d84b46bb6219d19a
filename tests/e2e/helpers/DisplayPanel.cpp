// desk.cpl: a stand-in for the Display control panel, which Wine does not
// have. rundll32 calls its InstallScreenSaver with the screen saver's path;
// the stand-in writes what it was handed into C:\qz-screensaver.txt.
#include <windows.h>

#include <cstdio>

extern "C" __declspec(dllexport) void CALLBACK InstallScreenSaver(HWND, HINSTANCE, LPSTR commandLine, int) {
  if (FILE* file = std::fopen("C:\\qz-screensaver.txt", "wb")) {
    std::fprintf(file, "%s\n", commandLine ? commandLine : "");
    std::fclose(file);
  }
}
