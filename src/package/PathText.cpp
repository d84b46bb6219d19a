/*
 * Path text helpers that treat "\", "/" and, for the folder part, ":" as delimiters and join with
 * "\". ForceDirectories climbs through the parents with ExtractFileDir and creates the missing
 * folders on the way back down through IFileSystem.
 */
#include "package/PathText.h"

#include "platform/FileSystem.h"

namespace qz {

namespace {

// Windows takes "/" for "\" in a path: both separate folders.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
// The drive colon also ends the folder part, so "C:file" gives the folder "C:" and the name
// "file".
bool IsDelimiter(char c) { return IsSeparator(c) || c == ':'; }

std::size_t LastDelimiter(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i)
    if (IsDelimiter(path[i - 1])) return i - 1;
  return std::string_view::npos;
}


}  // namespace

std::string JoinPath(std::initializer_list<std::string_view> parts) {
  std::string result;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (result.empty()) {
      result = part;
      continue;
    }
    const bool endsWith = IsSeparator(result.back());
    const bool beginsWith = IsSeparator(part.front());
    // Example: "a\" and "\b" give "a\b", and "a" and "b" also give "a\b".
    if (endsWith && beginsWith)
      part.remove_prefix(1);
    else if (!endsWith && !beginsWith)
      result += '\\';
    result += part;
  }
  return result;
}

std::string IncludeTrailingBackslash(std::string_view path) {
  std::string result(path);
  if (result.empty() || !IsSeparator(result.back())) result += '\\';
  return result;
}

std::string ExtractFilePath(std::string_view path) {
  const std::size_t at = LastDelimiter(path);
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string ExtractFileDir(std::string_view path) {
  std::size_t at = LastDelimiter(path);
  if (at == std::string_view::npos) return {};
  // Keep the "\" of a drive root ("C:\file" gives "C:\").
  if (at > 0 && IsSeparator(path[at]) && path[at - 1] != ':' && !IsDelimiter(path[at - 1]))
    return std::string(path.substr(0, at));
  return std::string(path.substr(0, at + 1));
}

std::string ExtractFileName(std::string_view path) {
  const std::size_t at = LastDelimiter(path);
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

bool ForceDirectories(IFileSystem& files, const std::string& path) {
  std::string dir = path;
  while (dir.size() > 3 && IsSeparator(dir.back())) dir.pop_back();
  if (dir.empty() || files.DirectoryExists(dir)) return true;
  const std::string parent = ExtractFileDir(dir);
  // A parent equal to dir ends the climb at a root: ExtractFileDir("C:\") is "C:\" itself.
  if (parent != dir && !parent.empty() && !ForceDirectories(files, parent)) return false;
  // A failed create still counts when the folder exists afterwards.
  return files.CreateDirectory(dir) || files.DirectoryExists(dir);
}

}  // namespace qz
