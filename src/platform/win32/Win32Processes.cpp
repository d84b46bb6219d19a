/*
 * Lists the running processes and tells whether this process runs under WOW64. Each kernel32
 * function is bound by name at run time, so the program still starts where a function is absent. A
 * missing function or a failed call comes back as an empty optional or as its own answer rather
 * than as an error.
 */
#include "platform/win32/Win32Processes.h"

#include "platform/win32/WinApi.h"
#include <tlhelp32.h>

namespace qz {

namespace {

using CreateSnapshotFn = HANDLE(WINAPI*)(DWORD, DWORD);
using ProcessWalkFn = BOOL(WINAPI*)(HANDLE, PROCESSENTRY32*);
using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);

template <typename Fn>
Fn Kernel32(const char* name) {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  return kernel ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(kernel, name))) : nullptr;
}

}  // namespace

std::optional<std::vector<ProcessEntry>> Win32ProcessQueries::Snapshot() {
  // The Tool Help functions are bound at run time: NT 4 has none.
  const auto createSnapshot = Kernel32<CreateSnapshotFn>("CreateToolhelp32Snapshot");
  const auto first = Kernel32<ProcessWalkFn>("Process32First");
  const auto next = Kernel32<ProcessWalkFn>("Process32Next");
  if (!createSnapshot || !first || !next) return std::nullopt;
  const HANDLE snapshot = createSnapshot(TH32CS_SNAPALL, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
  // Guards the layout of the ANSI structure whose size goes into dwSize.
  static_assert(sizeof(PROCESSENTRY32) == 296);
  std::vector<ProcessEntry> processes;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = first(snapshot, &entry); more; more = next(snapshot, &entry)) {
    // Bounded by MAX_PATH, so a name without its terminator still stops at the array's end.
    std::size_t length = 0;
    while (length < MAX_PATH && entry.szExeFile[length] != '\0') ++length;
    processes.push_back({entry.th32ProcessID, std::string(entry.szExeFile, length)});
    entry.dwSize = sizeof entry;
  }
  CloseHandle(snapshot);
  return processes;
}

Wow64Answer Win32ProcessQueries::IsWow64Process() {
  const auto isWow64 = Kernel32<IsWow64ProcessFn>("IsWow64Process");
  if (!isWow64) return Wow64Answer::FunctionAbsent;
  BOOL flag = FALSE;
  if (!isWow64(GetCurrentProcess(), &flag)) return Wow64Answer::CallFailed;
  return flag ? Wow64Answer::Wow64 : Wow64Answer::Native;
}

}  // namespace qz
