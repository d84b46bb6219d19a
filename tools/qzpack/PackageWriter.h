#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ProjectCheck.h"
#include "SourceDate.h"

namespace qzpack {

struct BuildOptions {
  std::filesystem::path projectFolder;
  std::filesystem::path output;
  std::filesystem::path stub;
  std::filesystem::path uninstaller;  // added when [Setup] Uninstall=1 (Uninstaller.h)
  CheckOptions check;
  SourceDate dates;                   // the cabinet members' dates
  unsigned jobs = 0;                  // payload cabinets compressed at once; 0: one per core
};

struct BuildResult {
  std::int64_t stubSize = 0;        // S: the stub image as written (padded)
  std::int64_t supportSize = 0;     // N
  std::int64_t packageSize = 0;     // the whole written file
  int payloadCabinets = 0;
  bool uninstallerAdded = false;
  std::vector<std::string> warnings;
};

// Largest file the stub can address: its offsets are signed 32-bit.
inline constexpr std::int64_t kMaxPackageSize = 0x7FFFFFFF;

// Builds the setup program: stub + size field + support cabinet + payload
// cabinets + trailer. Throws PackError; on failure no output is left.
BuildResult BuildPackage(const BuildOptions& options);

// Refuses (PackError) a stub whose written file would show a number in the
// ten bytes at the first-guess offset although the size field is not there.
// `stub` is the image as written, `sizeField` the ten digits after it.
void CheckFirstGuess(const std::string& stub, const std::string& sizeField);

}  // namespace qzpack
