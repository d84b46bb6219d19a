#include "platform/win32/Win32System.h"

#include "platform/win32/WinApi.h"
#include "platform/win32/Win32Windows.h"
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

bool Win32Process::StartAndWait(const std::string& commandLine, const std::string& workingFolder, int show) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show);
  PROCESS_INFORMATION process = {};
  std::string line = commandLine;  // CreateProcessA may write into it
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS,
                      nullptr, workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &process))
    return false;
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return true;
}

int Win32Dialogs::MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, unsigned flags) {
  return MessageBoxA(static_cast<HWND>(owner), text.c_str(), caption.empty() ? nullptr : caption.c_str(), flags);
}

void Win32MessagePump::ProcessMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Leave the quit for the main loop to see.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (windows_ && windows_->TakeKey(&message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void Win32MessagePump::Sleep(unsigned milliseconds) { ::Sleep(milliseconds); }

void Win32MessagePump::KeepAlive() {
  // Each look into the queue is a round trip to the window system; a copy
  // loop would otherwise spend more time asking than copying.
  const unsigned now = GetTickCount();
  if (now - lastPump_ < 20) return;
  lastPump_ = now;
  ProcessMessages();
}

bool Win32Shell::OpenFile(const std::string& path) { return Execute(nullptr, "open", path, "", "", SW_SHOWNORMAL); }

bool Win32Shell::Execute(WindowHandle owner, const std::string& verb, const std::string& file,
                         const std::string& parameters, const std::string& folder, int show) {
  const HINSTANCE result =
      ShellExecuteA(static_cast<HWND>(owner), verb.c_str(), file.c_str(),
                    parameters.empty() ? nullptr : parameters.c_str(), folder.empty() ? nullptr : folder.c_str(), show);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace qz
