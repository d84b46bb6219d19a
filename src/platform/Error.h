#pragma once
#include <exception>
#include <string>

namespace qz {

// Base of the program's exceptions: a failure with its message. It keeps
// its text in a plain std::string (the standard exception classes would
// bring a second string implementation into the program).
class Error : public std::exception {
 public:
  explicit Error(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

}  // namespace qz
