#pragma once
#include <string>

namespace qz {

class IShell {
 public:
  virtual ~IShell() = default;
  // Opens a file with its associated program (verb "open", normal window).
  virtual bool OpenFile(const std::string& path) = 0;
};

}  // namespace qz
