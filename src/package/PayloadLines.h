#pragma once
#include <cstdint>
#include <vector>

#include "package/SetupConfig.h"

namespace qz {

// The [Files] lines the install run reads, in order: of the keys "0" to
// count-1, those the section holds. A missing line is passed over like an
// empty one, so the run asks only for the lines there are, however large
// FilesCount.
std::vector<std::int32_t> FilesLines(const SetupConfig& config, std::int32_t count);

// The sizes of the payload cabinets that setup.ini describes, in the order
// the run takes them: field 2 of each non-empty line of FilesLines (up to
// FilesCount). Throws EPackage for a line that the run would stop at as
// corrupted (too few fields, a size that is no number or negative).
std::vector<std::int32_t> PayloadCabinetSizes(const SetupConfig& config);

}  // namespace qz
