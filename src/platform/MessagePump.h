#pragma once

namespace qz {

// Keeps the window alive during long operations on the one GUI thread.
class IMessagePump {
 public:
  virtual ~IMessagePump() = default;
  // Handles the messages that are waiting, then returns.
  virtual void ProcessMessages() = 0;
  virtual void Sleep(unsigned milliseconds) = 0;
};

}  // namespace qz
