#pragma once
#include <string>

namespace qz {

class IInternet {
 public:
  virtual ~IInternet() = default;
  // Opens a session with the given agent name and the preconfigured proxy
  // settings, then the address (no headers, no flags); true when the address
  // opened. Both handles are closed again. Gives up after a few seconds when
  // there is no network.
  virtual bool CanOpenUrl(const std::string& agent, const std::string& url) = 0;
};

}  // namespace qz
