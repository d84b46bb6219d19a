#pragma once
#include <stdexcept>
#include <string>

namespace qzpack {

// A failure that qzpack reports to the user as one line on stderr; the
// text names the file or the configuration line concerned.
class PackError : public std::runtime_error {
 public:
  explicit PackError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace qzpack
