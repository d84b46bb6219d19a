/*
 * Checks whether an address can be opened through the system's internet library, without letting a
 * slow network hold the caller past a fixed wait. CanOpenUrl loads the library, opens a session
 * with time-outs, and opens the address on a worker thread. The Probe they share is reference
 * counted, so whichever of the two finishes last closes the session and unloads the library.
 */
#include "platform/win32/Win32Internet.h"

#include "platform/win32/SystemLibrary.h"
#include "platform/win32/WinApi.h"
#include <wininet.h>

namespace qz {

namespace {

using InternetOpenFn = HINTERNET(WINAPI*)(LPCSTR, DWORD, LPCSTR, LPCSTR, DWORD);
using InternetOpenUrlFn = HINTERNET(WINAPI*)(HINTERNET, LPCSTR, LPCSTR, DWORD, DWORD, DWORD_PTR);
using InternetSetOptionFn = BOOL(WINAPI*)(HINTERNET, DWORD, LPVOID, DWORD);
using InternetCloseHandleFn = BOOL(WINAPI*)(HINTERNET);

template <typename Fn>
Fn Entry(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// One probe, shared by the caller and the thread that opens the address.
// Whoever finishes last releases it (and the library).
struct Probe {
  HMODULE module = nullptr;
  InternetOpenUrlFn openUrl = nullptr;
  InternetCloseHandleFn close = nullptr;
  HINTERNET session = nullptr;
  std::string url;
  volatile LONG opened = 0;
  // Starts at one for the caller; the worker's count is added just before its thread starts.
  volatile LONG references = 1;

  void Release() {
    if (InterlockedDecrement(&references) != 0) return;
    if (session) close(session);
    FreeLibrary(module);
    delete this;
  }
};

DWORD WINAPI OpenUrl(void* context) {
  auto* probe = static_cast<Probe*>(context);
  // The request handle is closed at once: only whether it could be opened matters.
  const HINTERNET request = probe->openUrl(probe->session, probe->url.c_str(), nullptr, 0, 0, 0);
  if (request) {
    InterlockedExchange(&probe->opened, 1);
    probe->close(request);
  }
  probe->Release();
  return 0;
}

}  // namespace

bool Win32Internet::CanOpenUrl(const std::string& agent, const std::string& url) {
  const HMODULE module = LoadSystemLibrary("wininet.dll");
  if (!module) return false;
  auto* probe = new Probe;
  probe->module = module;
  probe->url = url;
  const auto open = Entry<InternetOpenFn>(module, "InternetOpenA");
  const auto setOption = Entry<InternetSetOptionFn>(module, "InternetSetOptionA");
  probe->openUrl = Entry<InternetOpenUrlFn>(module, "InternetOpenUrlA");
  probe->close = Entry<InternetCloseHandleFn>(module, "InternetCloseHandle");
  // setOption may be missing, since the time-outs are optional; the other three entries are
  // required.
  if (!open || !probe->openUrl || !probe->close) {
    probe->Release();
    return false;
  }
  probe->session = open(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!probe->session) {
    probe->Release();
    return false;
  }
  if (setOption) {
    DWORD timeout = kTimeoutMilliseconds;
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
      setOption(probe->session, option, &timeout, sizeof timeout);
    DWORD retries = 1;
    setOption(probe->session, INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof retries);
  }

  // Counted before CreateThread, so the worker's Release cannot bring the count to zero while the
  // caller still uses the probe.
  InterlockedIncrement(&probe->references);
  const HANDLE thread = CreateThread(nullptr, 0, OpenUrl, probe, 0, nullptr);
  if (!thread) {
    // No thread: open the address here, bounded by the session's time-outs only.
    OpenUrl(probe);
  } else {
    // Waits at most kGiveUpMilliseconds; after a time-out the thread keeps running and the caller
    // goes on without it.
    WaitForSingleObject(thread, kGiveUpMilliseconds);
    CloseHandle(thread);
  }
  // A request still under way is abandoned: it ends on its own and its
  // thread releases what it shares.
  const bool opened = InterlockedCompareExchange(&probe->opened, 0, 0) != 0;
  // The caller's share is dropped only after opened is read, since this Release may delete the
  // probe.
  probe->Release();
  return opened;
}

}  // namespace qz
