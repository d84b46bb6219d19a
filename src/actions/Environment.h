#pragma once
#include <string>

namespace qz {

struct RunContext;

// One [Environments] line of the install run: a system environment variable.
void ApplyEnvironmentLine(const RunContext& run, const std::string& line);

}  // namespace qz
