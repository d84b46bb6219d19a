#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace qz {

// A failure of an operating-system call, with the system's error code.
class EOSError : public std::runtime_error {
 public:
  EOSError(std::uint32_t code, const std::string& message) : std::runtime_error(message), code_(code) {}
  std::uint32_t Code() const { return code_; }

 private:
  std::uint32_t code_;
};

}  // namespace qz
