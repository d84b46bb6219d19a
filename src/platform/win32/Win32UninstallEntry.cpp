// The uninstaller's services: only the real ones it uses, with the same
// safe library search as the setup program.
#include "platform/UninstallServices.h"
#include "platform/win32/WinApi.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Digest.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Log.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Profile.h"
#include "platform/win32/Win32ProgramEntry.h"
#include "platform/win32/Win32Registration.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Security.h"
#include "platform/win32/Win32System.h"
#include "platform/win32/Win32SystemQueries.h"

namespace qz {
namespace {

// The uninstaller has no window of its own: its pump only sleeps and hands
// on what the message boxes left.
class WindowlessPump : public IMessagePump {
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

int RunOverWin32UninstallServices(int (*program)(UninstallServices&)) {
  RestrictDllSearchToSystem();
  Win32FileSystem files;
  Win32Process process;
  Win32Dialogs dialogs;
  WindowlessPump pump;
  Win32Shell shell;
  Win32Profile profile;
  Win32Registry registry;
  Win32SystemQueries system;
  Win32ProcessQueries processes;
  Win32Security security;
  Win32Registration registration;
  Win32Log log;
  Win32Digest digest;
  Win32ProcessProof proof;
  UninstallServices services{files,    process, dialogs,   pump,     shell,        profile,
                             registry, system,  processes, security, registration, log,
                             digest,   proof};
  return program(services);
}

}  // namespace qz
