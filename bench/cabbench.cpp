// cabbench CABINET DESTFOLDER
//
// Extracts a cabinet with the stub's cabinet reader through the real Win32
// services, then prints the wall time of the extraction and the process's
// peak memory. A measuring tool for scripts/bench, not part of the stub.
#include <cstdio>
#include <exception>
#include <string>

#include "package/CabReader.h"
#include "platform/OsError.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WinApi.h"

#include <psapi.h>

namespace {

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& frequency) {
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cabbench CABINET DESTFOLDER\n");
    return 2;
  }
  qz::RestrictDllSearchToSystem();
  const std::string cabinet = argv[1];
  const std::string destination = argv[2];

  LARGE_INTEGER frequency, start, stop;
  QueryPerformanceFrequency(&frequency);
  try {
    qz::Win32Platform platform;
    QueryPerformanceCounter(&start);
    qz::TSTCabReader reader(platform.files, platform.cabinets, platform.shell);
    reader.Extract(cabinet, destination, 0);
    reader.Release();
    QueryPerformanceCounter(&stop);
  } catch (const qz::ESTCabinet& e) {
    std::fprintf(stderr, "cabbench: cabinet error: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cabbench: %s\n", e.what());
    return 1;
  }

  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
    std::fprintf(stderr, "cabbench: GetProcessMemoryInfo failed (%lu)\n", GetLastError());
    return 1;
  }
  // One "name value" pair a line, for scripts.
  std::printf("seconds %.6f\n", Seconds(start, stop, frequency));
  std::printf("peak_working_set_bytes %lu\n", static_cast<unsigned long>(counters.PeakWorkingSetSize));
  std::printf("peak_pagefile_bytes %lu\n", static_cast<unsigned long>(counters.PeakPagefileUsage));
  return 0;
}
