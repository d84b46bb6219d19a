#pragma once
#include <string>

namespace qz {

struct RunContext;

// One [INI] line of the install run: an INI value.
void WriteIniLine(const RunContext& run, const std::string& line);

}  // namespace qz
