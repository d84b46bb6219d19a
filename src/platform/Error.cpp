#include "platform/Error.h"

#include "platform/OsError.h"

namespace qz {

// Out of line, so that the exception types' tables and destructors exist
// once in the program instead of once in every file that throws.

Error::Error(std::string message) : message_(std::move(message)) {}

Error::Error(const char* message) : message_(message) {}

Error::~Error() = default;

const char* Error::what() const noexcept { return message_.c_str(); }

EOSError::EOSError(std::uint32_t code, const std::string& message) : Error(message), code_(code) {}

EOSError::~EOSError() = default;

}  // namespace qz
