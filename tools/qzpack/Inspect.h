#pragma once
#include <filesystem>
#include <ostream>

namespace qzpack {

// Lists a finished setup program on `out` and checks it: finds the size
// field as the setup program does (first guess, then trailer), opens every
// cabinet, and checks that stub, size field, support cabinet, payload
// cabinets and trailer add up to the file's length. Each problem goes to
// `err`. Returns 0 for a consistent package, 1 otherwise.
int InspectPackage(const std::filesystem::path& package, std::ostream& out, std::ostream& err);

}  // namespace qzpack
