#include "platform/win32/Win32System.h"

#include "platform/win32/WinApi.h"
#include <shellapi.h>
#include <cstdlib>

namespace qz {

std::string Win32Process::ProgramPath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::vector<std::string> Win32Process::Arguments() {
  std::vector<std::string> arguments;
  for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i]);
  return arguments;
}

std::string Win32Process::TempFolder() {
  char buffer[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof buffer, buffer);
  std::string path = length && length < sizeof buffer ? std::string(buffer, length) : std::string();
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

std::uint32_t Win32Process::ClockSeed() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<std::uint32_t>(counter.QuadPart) ^ GetTickCount() ^ GetCurrentProcessId();
}

void Win32Process::Terminate(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

int Win32Dialogs::MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, unsigned flags) {
  return MessageBoxA(static_cast<HWND>(owner), text.c_str(), caption.c_str(), flags);
}

void Win32MessagePump::ProcessMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Leave the quit for the main loop to see.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void Win32MessagePump::Sleep(unsigned milliseconds) { ::Sleep(milliseconds); }

bool Win32Shell::OpenFile(const std::string& path) {
  return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

}  // namespace qz
