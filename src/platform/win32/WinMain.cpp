/*
 * Entry point: calls RestrictDllSearchToSystem before anything else, then runs the program over
 * the Win32 platform's services.
 */
#include "platform/win32/WinApi.h"

#include "app/Program.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Platform.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  qz::RestrictDllSearchToSystem();
  qz::Win32Platform platform;
  qz::Platform services = platform.Services();
  return qz::RunProgram(services);
}
