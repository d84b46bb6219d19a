#pragma once
#include <string>

namespace qz {

struct RunContext;

// One [Extensions] line of the install run: a file association.
void CreateAssociation(const RunContext& run, const std::string& line);

}  // namespace qz
