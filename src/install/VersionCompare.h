#pragma once
#include <cstdint>
#include <string>

namespace qz {

class IFileSystem;
class IVersionResources;

// What two version texts say about a packaged file against an installed one.
enum class VersionVerdict {
  Newer,      // the packaged file is newer
  Older,      // the installed file is newer: it is kept
  Undecided,  // equal, or not comparable position by position: the times decide
  NoVersion,  // a text holds no digit or dot: not newer, the times are not asked
};

// Compares the FileVersion texts of a packaged and an installed file: each
// reduced to its digits and dots and read as numbers position by position,
// as far as the packaged text goes. The first position at which the two
// differ decides. A position that is empty or out of range on either side
// counts as 0 on both.
VersionVerdict CompareVersionTexts(const std::string& packaged, const std::string& installed);

// The file's last-write time as a local DOS date and time, comparable as a
// number; 0 for a missing file or a folder.
std::uint32_t GetFileDateTime(IFileSystem& files, const std::string& path);

// Whether the packaged file is to replace the installed one: by version
// where both have one, else by last-write time (equal times keep it).
bool IsFileNewer(IFileSystem& files, IVersionResources& versions, const std::string& packaged,
                 const std::string& installed);

}  // namespace qz
