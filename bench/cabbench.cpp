// cabbench CABINET DESTFOLDER
// cabbench --list LISTFILE
// cabbench --package PACKAGE SCRATCH LISTFILE
// cabbench --check PACKAGE TEMPFOLDER ROUNDS
//
// Extracts cabinets with the stub's cabinet reader through the real Win32
// services, then prints the wall time of the extraction and the process's
// peak memory. With --list, every line of LISTFILE names a cabinet and the
// folder to extract it into, separated by "|"; each cabinet gets a reader
// of its own, as in the install run. With --package, every line is
// "OFFSET|SIZE|FOLDER": the cabinet at OFFSET in PACKAGE is first copied to
// SCRATCH in blocks of the install run's size, then extracted from there,
// which is the install run's own work per file without its bookkeeping.
// With --check, the support cabinet is unpacked into a work folder in
// TEMPFOLDER as start-up does it, and then start-up's check that the whole
// package is in the file (setup.ini's cabinet sizes, each cabinet's header,
// the package's end) is timed ROUNDS times; the first round is also the
// first reading of setup.ini in the process. A measuring tool for
// scripts/bench, not part of the stub.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "package/CabReader.h"
#include "package/PackageFormat.h"
#include "package/PackageLayout.h"
#include "package/PayloadLines.h"
#include "package/WorkFolder.h"
#include "platform/OsError.h"
#include "platform/ScopedFile.h"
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

struct PackagedCabinet {
  long long offset;
  long long size;
  std::string folder;
};

std::vector<PackagedCabinet> ReadPackageList(const char* path) {
  std::vector<PackagedCabinet> jobs;
  for (const auto& [offset, rest] : ReadList(path)) {
    const std::size_t bar = rest.find('|');
    if (bar == std::string::npos) continue;
    jobs.push_back({std::stoll(offset), std::stoll(rest.substr(0, bar)), rest.substr(bar + 1)});
  }
  return jobs;
}

// Copies SIZE bytes at OFFSET of the open package to SCRATCH in the install
// run's block size.
void CopyToScratch(qz::IFileSystem& files, qz::FileHandle package, const PackagedCabinet& job,
                   const std::string& scratch) {
  if (files.Seek(package, job.offset, qz::SeekOrigin::Begin) != job.offset)
    throw std::runtime_error("cannot seek in the package");
  const qz::ScopedFile out(files, scratch,
                          qz::OpenMode{qz::file_access::kWrite, 0, qz::file_disposition::kCreateAlways,
                                       qz::file_attr::kNormal | qz::file_attr::kFlagSequentialScan});
  if (!out.IsOpen()) throw std::runtime_error("cannot create " + scratch);
  constexpr std::uint32_t kBlock = qz::package_format::kCopyBlock;
  char buffer[kBlock];
  long long copied = 0;
  while (copied < job.size) {
    const std::uint32_t want = static_cast<std::uint32_t>(std::min<long long>(kBlock, job.size - copied));
    const std::int32_t got = files.Read(package, buffer, want);
    if (got <= 0 || files.Write(out.Handle(), buffer, static_cast<std::uint32_t>(got)) != got)
      throw std::runtime_error("cannot copy the cabinet at " + std::to_string(job.offset));
    copied += got;
  }
}

// One cabinet with a reader of its own, as in the install run.
void ExtractWithOwnReader(qz::Win32Platform& platform, const std::string& cabinet, const std::string& folder) {
  qz::TSTCabReader reader(platform.files, platform.cabinets, platform.shell, platform.system);
  reader.Extract(cabinet, folder, 0);
  reader.Release();
}

// Start-up's unpacking of the package, then its check of the package's
// extent, ROUNDS times: prints the seconds of each and the cabinet count.
int CheckRounds(const std::string& package, const std::string& tempFolder, int rounds) {
  qz::Win32Platform platform;
  const qz::ScopedFile program(platform.files, package,
                               qz::OpenMode{qz::file_access::kRead, qz::file_share::kRead | qz::file_share::kWrite,
                                            qz::file_disposition::kOpenExisting, qz::file_attr::kNormal});
  if (!program.IsOpen()) throw std::runtime_error("cannot open " + package);
  qz::WorkFolder work(platform.files, tempFolder, GetTickCount());
  const std::int32_t payload = qz::UnpackSupportCabinet(platform.files, program.Handle(), work);
  ExtractWithOwnReader(platform, work.Path() + "\\setup.cab", work.Path());
  LARGE_INTEGER frequency, start, read, stop;
  QueryPerformanceFrequency(&frequency);
  std::size_t cabinets = 0;
  for (int round = 0; round < rounds; ++round) {
    QueryPerformanceCounter(&start);
    const qz::SetupConfig config(platform.profile, work.Path() + "\\setup.ini");
    const std::vector<std::int32_t> sizes = qz::PayloadCabinetSizes(config);
    QueryPerformanceCounter(&read);
    qz::CheckPayloadExtent(platform.files, program.Handle(), payload, sizes);
    QueryPerformanceCounter(&stop);
    cabinets = sizes.size();
    // The whole check; of it, reading the sizes out of setup.ini and then
    // the reads of the program file (its headers, each cabinet's header).
    std::printf("check_seconds %.6f\n", Seconds(start, stop, frequency));
    std::printf("sizes_seconds %.6f\n", Seconds(start, read, frequency));
    std::printf("extent_seconds %.6f\n", Seconds(read, stop, frequency));
  }
  work.Remove();
  std::printf("payload_cabinets %u\n", static_cast<unsigned>(cabinets));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--check") {
    qz::RestrictDllSearchToSystem();
    try {
      return CheckRounds(argv[2], argv[3], std::max(1, std::atoi(argv[4])));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "cabbench: %s\n", e.what());
      return 1;
    }
  }
  std::vector<std::pair<std::string, std::string>> jobs;
  std::vector<PackagedCabinet> packaged;
  std::string package, scratch;
  if (argc == 5 && std::string(argv[1]) == "--package") {
    package = argv[2];
    scratch = argv[3];
    packaged = ReadPackageList(argv[4]);
    if (packaged.empty()) {
      std::fprintf(stderr, "cabbench: no cabinets listed in %s\n", argv[4]);
      return 2;
    }
  } else if (argc == 3 && std::string(argv[1]) == "--list") {
    jobs = ReadList(argv[2]);
    if (jobs.empty()) {
      std::fprintf(stderr, "cabbench: no cabinets listed in %s\n", argv[2]);
      return 2;
    }
  } else if (argc == 3) {
    jobs.emplace_back(argv[1], argv[2]);
  } else {
    std::fprintf(stderr,
                 "usage: cabbench CABINET DESTFOLDER | cabbench --list LISTFILE |"
                 " cabbench --package PACKAGE SCRATCH LISTFILE | cabbench --check PACKAGE TEMPFOLDER ROUNDS\n");
    return 2;
  }
  qz::RestrictDllSearchToSystem();

  LARGE_INTEGER frequency, start, stop;
  QueryPerformanceFrequency(&frequency);
  try {
    qz::Win32Platform platform;
    QueryPerformanceCounter(&start);
    for (const auto& [cabinet, destination] : jobs) ExtractWithOwnReader(platform, cabinet, destination);
    if (!packaged.empty()) {
      const qz::ScopedFile program(platform.files, package,
                                   qz::OpenMode{qz::file_access::kRead, qz::file_share::kRead,
                                                qz::file_disposition::kOpenExisting, qz::file_attr::kNormal});
      if (!program.IsOpen()) throw std::runtime_error("cannot open " + package);
      for (const PackagedCabinet& job : packaged) {
        CopyToScratch(platform.files, program.Handle(), job, scratch);
        ExtractWithOwnReader(platform, scratch, job.folder);
      }
      platform.files.DeleteFile(scratch);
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
