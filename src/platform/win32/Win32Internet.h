#pragma once
#include "platform/Internet.h"

namespace qz {

// wininet.dll from the system folder, loaded for each probe. The session's
// connect, send and receive time-outs are a few seconds; as wininet does not
// apply every one of them to the request (Wine keeps the receive time-out of
// the request at its own default), the request runs on a helper thread and
// is abandoned when it has not answered within kGiveUpMilliseconds.
class Win32Internet : public IInternet {
 public:
  bool CanOpenUrl(const std::string& agent, const std::string& url) override;

  static constexpr unsigned long kTimeoutMilliseconds = 5000;
  static constexpr unsigned long kGiveUpMilliseconds = 10000;
};

}  // namespace qz
