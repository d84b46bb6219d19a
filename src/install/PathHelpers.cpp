/*
 * Cuts a long path's folder three times with ExtractFileDir, then joins what is left, "..\\" and
 * the file name.
 */
#include "install/PathHelpers.h"

#include "package/PathText.h"

namespace qz {

std::string ShortenDisplayPath(const std::string& path) {
  if (path.size() <= 70) return path;
  std::string folder = ExtractFileDir(path);
  folder = ExtractFileDir(folder);
  folder = ExtractFileDir(folder);
  return IncludeTrailingBackslash(folder) + "..\\" + ExtractFileName(path);
}

}  // namespace qz
