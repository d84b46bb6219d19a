// The setup program's pump: the wizard window takes its keys from the
// messages it hands on.
#include "platform/win32/Win32System.h"

#include "platform/win32/WinApi.h"
#include "platform/win32/Win32Windows.h"

namespace qz {

void Win32MessagePump::ProcessMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Leave the quit for the main loop to see.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (windows_ && windows_->TakeKey(&message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void Win32MessagePump::Sleep(unsigned milliseconds) { ::Sleep(milliseconds); }

void Win32MessagePump::KeepAlive() {
  // Each look into the queue is a round trip to the window system; a copy
  // loop would otherwise spend more time asking than copying.
  const unsigned now = GetTickCount();
  if (now - lastPump_ < 20) return;
  lastPump_ = now;
  ProcessMessages();
}

}  // namespace qz
