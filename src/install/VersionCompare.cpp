/*
 * Decides whether a packaged file is to replace an installed one. CompareVersionTexts reads the
 * two version texts number by number. IsFileNewer uses that verdict and falls back to last-write
 * times when either version is missing or the verdict is Undecided.
 */
#include "install/VersionCompare.h"

#include "platform/NumberText.h"
#include "platform/FileSystem.h"
#include "sysinfo/SystemInfo.h"

namespace qz {

namespace {

std::string DigitsAndDots(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (c == '.' || (c >= '0' && c <= '9')) kept += c;
  return kept;
}

// Takes the text before the first "." of rest (which ends with one) and
// removes it with its ".". Empty when rest has no "." left.
std::string TakeComponent(std::string& rest) {
  const std::size_t dot = rest.find('.');
  if (dot == std::string::npos) return {};
  std::string component = rest.substr(0, dot);
  rest.erase(0, dot + 1);
  return component;
}

// Only plain decimal digits count; an empty component does not convert.
std::optional<std::int32_t> Number(const std::string& component) {
  if (component.empty()) return std::nullopt;
  return ParseInt32(component);
}

}  // namespace

VersionVerdict CompareVersionTexts(const std::string& packaged, const std::string& installed) {
  std::string newer = DigitsAndDots(packaged), older = DigitsAndDots(installed);
  if (newer.empty() || older.empty()) return VersionVerdict::NoVersion;
  // The added dot gives the last number an end for TakeComponent: "1.2" becomes "1.2." and yields
  // 1, then 2.
  newer += '.';
  older += '.';
  // Only the packaged text bounds the loop, so installed positions beyond it are never read.
  while (newer.find('.') != std::string::npos) {
    const std::optional<std::int32_t> n = Number(TakeComponent(newer));
    const std::optional<std::int32_t> o = Number(TakeComponent(older));
    // When the installed text has run out, its component is empty and the position is skipped:
    // "2.0.1" against "2.0" ends Undecided.
    if (!n || !o) continue;  // both count as 0 here
    if (*n > *o) return VersionVerdict::Newer;
    if (*n < *o) return VersionVerdict::Older;
  }
  return VersionVerdict::Undecided;
}

std::uint32_t GetFileDateTime(IFileSystem& files, const std::string& path) {
  return files.LastWriteDosTime(path).value_or(0);
}

bool IsFileNewer(IFileSystem& files, IVersionResources& versions, const std::string& packaged,
                 const std::string& installed) {
  const std::string newVersion = GetFileVersion(versions, packaged);
  const std::string oldVersion = GetFileVersion(versions, installed);
  // Either version missing skips straight to the times.
  if (!newVersion.empty() && !oldVersion.empty()) {
    switch (CompareVersionTexts(newVersion, oldVersion)) {
      case VersionVerdict::Newer: return true;
      case VersionVerdict::Older:
      case VersionVerdict::NoVersion: return false;
      case VersionVerdict::Undecided: break;
    }
  }
  // Equal times give false. A missing installed file reads 0, so it is replaced by any packaged
  // file with a nonzero time.
  return GetFileDateTime(files, installed) < GetFileDateTime(files, packaged);
}

}  // namespace qz
