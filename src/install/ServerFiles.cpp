#include "install/ServerFiles.h"

namespace qz {

void UnregisterServerFile(Platform&, const std::string&) {
  // Not built yet: nothing is unregistered.
}

}  // namespace qz
