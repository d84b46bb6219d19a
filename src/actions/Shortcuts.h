#pragma once
#include <string>

namespace qz {

struct RunContext;

// One [Shortcuts] line of the install run: a shell link.
void CreateShortcut(const RunContext& run, const std::string& line);

}  // namespace qz
