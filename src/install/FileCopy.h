#pragma once
#include <string>

namespace qz {

class IFileSystem;

// Copies a whole file over another (replacing it). False when either file
// cannot be opened or a read or write fails.
bool CopyWholeFile(IFileSystem& files, const std::string& from, const std::string& to);

}  // namespace qz
