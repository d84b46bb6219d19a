#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace qz {

class IFileSystem;

// Paths are split at "\" and at "/" alike, as Windows does; what this
// unit adds is a "\".
//
// Joins path parts with one separator between them: empty parts are
// skipped, the first non-empty part is taken as it is, and where both sides
// of a joint have a separator one is dropped.
std::string JoinPath(std::initializer_list<std::string_view> parts);

std::string IncludeTrailingBackslash(std::string_view path);
// The folder part with its trailing "\" ("C:\a\b.txt" gives "C:\a\").
std::string ExtractFilePath(std::string_view path);
// The folder part without a trailing "\", a drive root keeping it.
std::string ExtractFileDir(std::string_view path);
std::string ExtractFileName(std::string_view path);

// Creates a folder and every missing parent; true when it exists at the end.
bool ForceDirectories(IFileSystem& files, const std::string& path);

}  // namespace qz
