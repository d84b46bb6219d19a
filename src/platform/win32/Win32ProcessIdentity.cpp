// The process's proof of who started it: an inherited handle to the
// starting process, and what the system tells of the process behind it.
#include "platform/win32/Win32Elevation.h"
#include "platform/win32/Win32System.h"
#include <tlhelp32.h>

namespace qz {

namespace {

using QueryImageNameFn = BOOL(WINAPI*)(HANDLE, DWORD, LPSTR, PDWORD);
using GetProcessIdFn = DWORD(WINAPI*)(HANDLE);

template <typename Fn>
Fn Kernel32(const char* name) {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  return kernel ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(kernel, name))) : nullptr;
}

// A value from a command line as a handle of this process; pseudo handles
// (the current process, thread, token: small negative values) are none.
HANDLE AsHandle(std::uint32_t value) {
  if (value == 0 || value >= 0x80000000u) return nullptr;
  return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value));
}

// Through the handle from Vista on; before, from the first module of a
// module snapshot, which is the program file.
std::string ImagePath(HANDLE process, DWORD id) {
  char path[MAX_PATH * 2];
  if (const auto query = Kernel32<QueryImageNameFn>("QueryFullProcessImageNameA")) {
    DWORD size = sizeof path;
    if (query(process, 0, path, &size)) return std::string(path, size);
  }
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, id);
  if (snapshot == INVALID_HANDLE_VALUE) return {};
  MODULEENTRY32 module{};
  module.dwSize = sizeof module;
  std::string image = Module32First(snapshot, &module) ? std::string(module.szExePath) : std::string();
  CloseHandle(snapshot);
  return image;
}

}  // namespace

std::uint32_t Win32ProcessProof::InheritableSelfHandle() {
  HANDLE self = nullptr;
  // Enough to tell who it is and to wait for its end; nothing more.
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                       PROCESS_QUERY_INFORMATION | SYNCHRONIZE, TRUE, 0))
    return 0;
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(self));
}

std::optional<ProcessIdentity> Win32ProcessProof::IdentifyProcessHandle(std::uint32_t value) {
  const HANDLE process = AsHandle(value);
  const auto getId = Kernel32<GetProcessIdFn>("GetProcessId");
  if (!process || !getId) return std::nullopt;
  // Fails for a value that is no handle, or a handle of another kind.
  const DWORD id = getId(process);
  if (id == 0) return std::nullopt;
  ProcessIdentity identity;
  identity.id = id;
  identity.image = ImagePath(process, id);
  HANDLE token = nullptr;
  if (OpenProcessToken(process, TOKEN_QUERY, &token)) {
    identity.elevated = TokenIsElevated(token);
    CloseHandle(token);
  }
  return identity;
}

std::uint32_t Win32ProcessProof::ParentProcessId() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  const DWORD self = GetCurrentProcessId();
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  std::uint32_t parent = 0;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == self) {
      parent = entry.th32ParentProcessID;
      break;
    }
  }
  CloseHandle(snapshot);
  return parent;
}

bool Win32ProcessProof::Elevated() { return ProcessIsElevated(); }

bool Win32ProcessProof::WaitForProcessHandle(std::uint32_t value, unsigned timeoutMs) {
  const HANDLE process = AsHandle(value);
  return process && WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
}

}  // namespace qz
