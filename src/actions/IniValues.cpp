#include "actions/IniValues.h"

namespace qz {

void WriteIniLine(const RunContext&, const std::string&) {
  // Not built yet: the line does nothing.
}

}  // namespace qz
