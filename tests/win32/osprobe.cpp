// Prints what the system-information unit says about the system it runs on:
//   name=<GetOSName()>
//   wow64=<true|false|error: text>
//   version=<major>.<minor>.<build> platform <id>
// With --internet also: internet=<true|false> ms=<duration>; with
// --internet URL the probe opens that address instead of the fixed one.
// Used by os-versions.sh in prefixes set to different Windows versions.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/win32/Win32Internet.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32SystemQueries.h"
#include "sysinfo/SystemInfo.h"

int main(int argc, char** argv) {
  qz::Win32SystemQueries system;
  qz::Win32ProcessQueries processes;
  try {
    std::printf("name=%s\n", qz::GetOSName(system, processes).c_str());
  } catch (const qz::Error& e) {
    std::printf("name=error: %s\n", e.what());
  }
  try {
    std::printf("wow64=%s\n", qz::TOSInfo::IsWow64(processes) ? "true" : "false");
  } catch (const qz::Error& e) {
    std::printf("wow64=error: %s\n", e.what());
  }
  if (const auto version = system.Version())
    std::printf("version=%lu.%lu.%lu platform %lu\n", static_cast<unsigned long>(version->major),
                static_cast<unsigned long>(version->minor), static_cast<unsigned long>(version->build),
                static_cast<unsigned long>(version->platformId));
  else
    std::printf("version=failed\n");
  if (argc > 1 && std::strcmp(argv[1], "--internet") == 0) {
    qz::Win32Internet internet;
    const DWORD start = GetTickCount();
    const bool connected =
        argc > 2 ? internet.CanOpenUrl(qz::kInternetAgent, argv[2]) : qz::IsInternetConnected(internet);
    std::printf("internet=%s ms=%lu\n", connected ? "true" : "false",
                static_cast<unsigned long>(GetTickCount() - start));
  }
  return 0;
}
