#include "actions/Others.h"

namespace qz {

void ApplyOtherLine(const RunContext&, const std::string&) {
  // Not built yet: the line does nothing.
}

}  // namespace qz
