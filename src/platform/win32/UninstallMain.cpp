// The uninstaller's program entry: the real services the uninstaller uses,
// with the same safe library search as the setup program.
#include "platform/win32/WinApi.h"

#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Digest.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Log.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Profile.h"
#include "platform/win32/Win32Registration.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Security.h"
#include "platform/win32/Win32System.h"
#include "platform/win32/Win32SystemQueries.h"
#include "uninstall/Program.h"

namespace {

// The uninstaller has no window of its own: its pump only sleeps and hands
// on what the message boxes left.
class WindowlessPump : public qz::IMessagePump {
 public:
  void ProcessMessages() override {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  void Sleep(unsigned milliseconds) override { ::Sleep(milliseconds); }
  void KeepAlive() override { ProcessMessages(); }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  qz::RestrictDllSearchToSystem();
  qz::Win32FileSystem files;
  qz::Win32Process process;
  qz::Win32Dialogs dialogs;
  WindowlessPump pump;
  qz::Win32Shell shell;
  qz::Win32Profile profile;
  qz::Win32Registry registry;
  qz::Win32SystemQueries system;
  qz::Win32ProcessQueries processes;
  qz::Win32Security security;
  qz::Win32Registration registration;
  qz::Win32Log log;
  qz::Win32Digest digest;
  qz::Win32ProcessProof proof;
  qz::UninstallServices services{files,    process, dialogs,   pump,     shell,       profile,
                                 registry, system,  processes, security, registration, log,
                                 digest,   proof};
  return qz::RunUninstaller(services);
}
