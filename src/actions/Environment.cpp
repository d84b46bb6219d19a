#include "actions/Environment.h"

namespace qz {

void ApplyEnvironmentLine(const RunContext&, const std::string&) {
  // Not built yet: the line does nothing.
}

}  // namespace qz
