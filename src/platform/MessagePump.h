#pragma once

namespace qz {

// Keeps the window alive during long operations on the one GUI thread.
class IMessagePump {
 public:
  virtual ~IMessagePump() = default;
  // Handles the messages that are waiting, then returns.
  virtual void ProcessMessages() = 0;
  virtual void Sleep(unsigned milliseconds) = 0;
  // For loops that run many short steps: handles the waiting messages when
  // a screen refresh's time has passed since it last did, so that the
  // window stays alive without asking the system after every step.
  virtual void KeepAlive() = 0;
};

}  // namespace qz
