#include "actions/Associations.h"

namespace qz {

void CreateAssociation(const RunContext&, const std::string&) {
  // Not built yet: the line does nothing.
}

}  // namespace qz
