#pragma once
#include "platform/Internet.h"

namespace qz {

// wininet.dll from the system folder, loaded for each probe. The session's
// connect, send and receive time-outs are a few seconds, so that a machine
// without a network answers soon.
class Win32Internet : public IInternet {
 public:
  bool CanOpenUrl(const std::string& agent, const std::string& url) override;

  static constexpr unsigned long kTimeoutMilliseconds = 5000;
};

}  // namespace qz
