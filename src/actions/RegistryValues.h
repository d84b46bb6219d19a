#pragma once
#include <string>

namespace qz {

struct RunContext;

// One [Registry] line of the install run: a registry key and value.
void WriteRegistryLine(const RunContext& run, const std::string& line);

}  // namespace qz
