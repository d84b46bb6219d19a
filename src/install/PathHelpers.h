#pragma once
#include <string>

namespace qz {

// A path for the progress page's file line: up to 70 characters as it
// stands; a longer one keeps its outer folders and its file name, with the
// two innermost folders replaced by "..".
std::string ShortenDisplayPath(const std::string& path);

}  // namespace qz
