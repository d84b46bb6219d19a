#pragma once
#include <exception>
#include <string>

namespace qz {

// Base of the program's exceptions: a failure with its message. It keeps
// its text in a plain std::string (the standard exception classes would
// bring a second string implementation into the program).
class Error : public std::exception {
 public:
  explicit Error(std::string message);
  // A fixed text: no string is built where the error is thrown.
  explicit Error(const char* message);
  ~Error() override;
  const char* what() const noexcept override;

 private:
  std::string message_;
};

}  // namespace qz
