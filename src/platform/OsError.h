#pragma once
#include <cstdint>
#include <string>

#include "platform/Error.h"

namespace qz {

// A failure of an operating-system call, with the system's error code.
class EOSError : public Error {
 public:
  EOSError(std::uint32_t code, const std::string& message);
  ~EOSError() override;
  std::uint32_t Code() const { return code_; }

 private:
  std::uint32_t code_;
};

}  // namespace qz
