#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

namespace qzpack {

// The dates that go into a package's cabinets. With SOURCE_DATE_EPOCH set,
// every member carries that moment (as UTC), so that two builds of the same
// project give the same bytes whatever the files' times and the builder's
// time zone; without it, files keep their own modification times.
struct SourceDate {
  std::optional<std::int64_t> epoch;

  // Reads the value of SOURCE_DATE_EPOCH (null or empty: not set). Throws
  // PackError for anything but decimal seconds within the years that a
  // cabinet can hold (1980 to 2107).
  static SourceDate FromEnvironmentValue(const char* value);
};

// A file's modification time in seconds since 1970; throws PackError.
std::int64_t ModificationTime(const std::filesystem::path& path);

}  // namespace qzpack
