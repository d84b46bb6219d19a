/*
 * Turns SOURCE_DATE_EPOCH into a SourceDate and reads files' modification times, the two sources
 * of the dates given to cabinet members.
 */
#include "SourceDate.h"

#include <sys/stat.h>

#include <string>

#include "PackError.h"

namespace qzpack {

namespace {

// 1980-01-01 and 2107-12-31 23:59:58, the first and last moments of a
// cabinet's date field.
constexpr std::int64_t kFirstCabinetDate = 315532800;
// Both bounds are seconds since 1970 UTC and are inclusive.
constexpr std::int64_t kLastCabinetDate = 4354819198;

}  // namespace

SourceDate SourceDate::FromEnvironmentValue(const char* value) {
  if (value == nullptr || *value == '\0') return {};
  const std::string text = value;
  const auto refuse = [&text](const std::string& why) {
    throw PackError("SOURCE_DATE_EPOCH=\"" + text + "\" " + why);
  };
  // Only digits pass, so a sign, blanks or an exponent are refused. The limit of 12 digits keeps
  // stoll from overflowing before the range check.
  if (text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
    refuse("is not a number of seconds since 1970-01-01 UTC");
  const std::int64_t seconds = std::stoll(text);
  if (seconds < kFirstCabinetDate || seconds > kLastCabinetDate)
    refuse("lies outside 1980-2107, the years a cabinet's dates can hold");
  return {seconds};
}

std::int64_t ModificationTime(const std::filesystem::path& path) {
  struct stat info {};
  // stat follows symbolic links, so a link gives its target's time.
  if (::stat(path.c_str(), &info) != 0) throw PackError("cannot read the time of \"" + path.string() + "\"");
  return static_cast<std::int64_t>(info.st_mtime);
}

}  // namespace qzpack
