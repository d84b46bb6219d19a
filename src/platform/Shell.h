#pragma once
#include <cstdint>
#include <string>

#include "platform/Dialogs.h"

namespace qz {

class IShell {
 public:
  virtual ~IShell() = default;
  // Opens a file with its associated program (verb "open", normal window).
  virtual bool OpenFile(const std::string& path) = 0;
  // ShellExecuteA: empty parameters or folder are passed as none. True when
  // the shell took the request.
  virtual bool Execute(WindowHandle owner, const std::string& verb, const std::string& file,
                       const std::string& parameters, const std::string& folder, int show) = 0;
  // The system's error code of the last request the shell refused, for the log.
  virtual std::uint32_t LastError() = 0;
};

}  // namespace qz
