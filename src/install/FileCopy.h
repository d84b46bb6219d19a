#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"

namespace qz {

// Copies a whole file over another (replacing it). False when either file
// cannot be opened or a read or write fails.
bool CopyWholeFile(IFileSystem& files, const std::string& from, const std::string& to);

// The bytes of a whole file, read through a handle that lets others read
// but not write while it is open; nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(IFileSystem& files, const std::string& path);
// The bytes of a whole file opened for reading (read in one call).
std::optional<std::string> ReadOpenFile(IFileSystem& files, FileHandle file);
// Writes the bytes as the whole file (replacing it). False when it cannot
// be opened or the write fails.
bool WriteWholeFile(IFileSystem& files, const std::string& path, std::string_view bytes);

}  // namespace qz
