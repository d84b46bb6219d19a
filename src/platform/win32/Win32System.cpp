/*
 * Implements the process, dialog and shell services over Win32: the program's own path, arguments
 * and temp folder, starting child processes with or without waiting, waiting on another process by
 * id, message boxes and ShellExecute. Every start goes through StartProcess. Waiting starts go
 * through WaitAndClose, which closes both handles, while Start closes them at once. A failed start
 * or Execute stores a code in lastError_ for LastError to report; StartInheriting keeps no code.
 */
#include "platform/win32/Win32System.h"

#include "platform/NumberText.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32ShellLibraries.h"
#include "platform/win32/WinApi.h"
#include <cstdlib>

namespace qz {

std::string Win32Process::ProgramPath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    // When the buffer is full, the call returns the buffer's size and the path may be cut off, so
    // the buffer doubles until the result is shorter: 260, then 520, then 1040.
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A length of 0 means the call failed, and an empty path is returned.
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
  // __argv[0] is the program itself and is skipped; the rest is the runtime's own split of the
  // command line.
  for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i]);
  return arguments;
}

std::string Win32Process::ErrorText(std::uint32_t code) { return SystemErrorMessage(code); }

std::string Win32Process::CommandLine() { return GetCommandLineA(); }

std::string Win32Process::TempFolder() {
  char buffer[MAX_PATH + 1];
  // When the buffer is too small the call returns the size it needs, so any length at or beyond
  // the buffer counts as failure and gives an empty path.
  const DWORD length = GetTempPathA(sizeof buffer, buffer);
  std::string path = length && length < sizeof buffer ? std::string(buffer, length) : std::string();
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

std::uint32_t Win32Process::ClockSeed() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  // Mixes three values that differ between runs and between calls.
  return static_cast<std::uint32_t>(counter.QuadPart) ^ GetTickCount() ^ GetCurrentProcessId();
}

void Win32Process::Terminate(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

namespace {

// CreateProcessA with the command line and no application name, the window
// state, a new console, normal priority; inherited handles only when asked.
bool StartProcess(const std::string& commandLine, const std::string& workingFolder, int show,
                  PROCESS_INFORMATION& process, bool inherit = false) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show);
  // CreateProcessA takes a writable command line, so a copy is passed instead of the caller's
  // const string.
  std::string line = commandLine;  // CreateProcessA may write into it
  // With no application name, the first token of the line names the program, which is searched for
  // along the usual path.
  return CreateProcessA(nullptr, line.data(), nullptr, nullptr, inherit, CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS,
                        nullptr, workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &process);
}

// Waits for the started process without a time limit; its exit code.
DWORD WaitAndClose(PROCESS_INFORMATION& process) {
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  // If the exit code cannot be read, the result is 0.
  if (!GetExitCodeProcess(process.hProcess, &code)) code = 0;
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return code;
}

}  // namespace

bool Win32Process::StartAndWait(const std::string& commandLine, const std::string& workingFolder, int show) {
  // True means only that the process started; its exit code is dropped.
  return StartAndWaitForExitCode(commandLine, workingFolder, show).has_value();
}

std::optional<std::uint32_t> Win32Process::StartAndWaitForExitCode(const std::string& commandLine,
                                                                   const std::string& workingFolder, int show) {
  PROCESS_INFORMATION process = {};
  if (!StartProcess(commandLine, workingFolder, show, process)) {
    // Set only when a start fails; a success leaves the previous code in place.
    lastError_ = GetLastError();
    return std::nullopt;
  }
  return WaitAndClose(process);
}

bool Win32Process::Start(const std::string& commandLine, const std::string& workingFolder, int show) {
  PROCESS_INFORMATION process = {};
  if (!StartProcess(commandLine, workingFolder, show, process)) {
    lastError_ = GetLastError();
    return false;
  }
  // Both handles are closed at once, and the child runs on unwatched.
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return true;
}

std::optional<std::uint32_t> Win32ProcessProof::StartInheriting(const std::string& commandLine,
                                                           const std::string& workingFolder, int show, bool wait) {
  PROCESS_INFORMATION process = {};
  // Inheritable handles pass to the child. No last error is stored, so a failed start is just
  // nullopt.
  if (!StartProcess(commandLine, workingFolder, show, process, true)) return std::nullopt;
  if (wait) return WaitAndClose(process);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  // A start without waiting returns 0, the same as a child that exits with code 0.
  return 0;
}

std::uint32_t Win32Process::ProcessId() { return GetCurrentProcessId(); }

bool Win32Process::WaitForExit(std::uint32_t processId, unsigned timeoutMs) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  // ERROR_INVALID_PARAMETER means no process has that id, so it counts as already ended. Other
  // failures, such as access denied, give false.
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  // Both a timeout and a failed wait give false.
  const bool ended = WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

int Win32Dialogs::MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, unsigned flags) {
  // An empty caption is passed as null, so the system shows its default caption.
  return MessageBoxA(static_cast<HWND>(owner), text.c_str(), caption.empty() ? nullptr : caption.c_str(), flags);
}

bool Win32Shell::OpenFile(const std::string& path) { return Execute(nullptr, "open", path, "", "", SW_SHOWNORMAL); }

bool Win32Shell::Execute(WindowHandle owner, const std::string& verb, const std::string& file,
                         const std::string& parameters, const std::string& folder, int show) {
  const ShellFunctions* shell = Shell();
  // Preset for the case where shell32 or one of its functions cannot be bound.
  lastError_ = ERROR_MOD_NOT_FOUND;
  if (!shell) return false;
  const HINSTANCE result =
      shell->execute(static_cast<HWND>(owner), verb.c_str(), file.c_str(),
                     parameters.empty() ? nullptr : parameters.c_str(), folder.empty() ? nullptr : folder.c_str(), show);
  // ShellExecuteA returns an integer in a handle's type; a value above 32 means success.
  const INT_PTR answer = reinterpret_cast<INT_PTR>(result);
  // The shell's own small codes (2 file not found, 5 access denied…) match
  // the system's below SE_ERR_SHARE; the thread's last error says more.
  lastError_ = GetLastError();
  // When the thread has no last error set, the shell's own code is kept instead.
  if (lastError_ == 0) lastError_ = static_cast<std::uint32_t>(answer);
  return answer > 32;
}

}  // namespace qz
