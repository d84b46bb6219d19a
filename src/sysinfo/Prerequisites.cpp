#include "sysinfo/Prerequisites.h"

namespace qz {

PrerequisiteOutcome RunPrerequisiteChecks(const PrerequisiteParts&) {
  // Not built yet: no check is made.
  return PrerequisiteOutcome::Passed;
}

}  // namespace qz
