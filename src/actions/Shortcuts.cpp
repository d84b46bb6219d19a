#include "actions/Shortcuts.h"

namespace qz {

void CreateShortcut(const RunContext&, const std::string&) {
  // Not built yet: the line does nothing.
}

}  // namespace qz
