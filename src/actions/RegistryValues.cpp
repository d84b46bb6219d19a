#include "actions/RegistryValues.h"

namespace qz {

void WriteRegistryLine(const RunContext&, const std::string&) {
  // Not built yet: the line does nothing.
}

}  // namespace qz
