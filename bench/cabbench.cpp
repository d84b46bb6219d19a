// cabbench CABINET DESTFOLDER
// cabbench --list LISTFILE
//
// Extracts cabinets with the stub's cabinet reader through the real Win32
// services, then prints the wall time of the extraction and the process's
// peak memory. With --list, every line of LISTFILE names a cabinet and the
// folder to extract it into, separated by "|"; each cabinet gets a reader
// of its own, as in the install run. A measuring tool for scripts/bench,
// not part of the stub.
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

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

std::vector<std::pair<std::string, std::string>> ReadList(const char* path) {
  std::vector<std::pair<std::string, std::string>> jobs;
  FILE* file = std::fopen(path, "rb");
  if (!file) return jobs;
  char line[4096];
  while (std::fgets(line, sizeof line, file)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::size_t bar = text.find('|');
    if (bar != std::string::npos) jobs.emplace_back(text.substr(0, bar), text.substr(bar + 1));
  }
  std::fclose(file);
  return jobs;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> jobs;
  if (argc == 3 && std::string(argv[1]) == "--list") {
    jobs = ReadList(argv[2]);
    if (jobs.empty()) {
      std::fprintf(stderr, "cabbench: no cabinets listed in %s\n", argv[2]);
      return 2;
    }
  } else if (argc == 3) {
    jobs.emplace_back(argv[1], argv[2]);
  } else {
    std::fprintf(stderr, "usage: cabbench CABINET DESTFOLDER | cabbench --list LISTFILE\n");
    return 2;
  }
  qz::RestrictDllSearchToSystem();

  LARGE_INTEGER frequency, start, stop;
  QueryPerformanceFrequency(&frequency);
  try {
    qz::Win32Platform platform;
    QueryPerformanceCounter(&start);
    for (const auto& [cabinet, destination] : jobs) {
      qz::TSTCabReader reader(platform.files, platform.cabinets, platform.shell);
      reader.Extract(cabinet, destination, 0);
      reader.Release();
    }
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
