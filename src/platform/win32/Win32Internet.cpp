#include "platform/win32/Win32Internet.h"

#include <memory>
#include <type_traits>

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

struct LibraryFree {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};

}  // namespace

bool Win32Internet::CanOpenUrl(const std::string& agent, const std::string& url) {
  const std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFree> module(LoadSystemLibrary("wininet.dll"));
  if (!module) return false;
  const auto open = Entry<InternetOpenFn>(module.get(), "InternetOpenA");
  const auto openUrl = Entry<InternetOpenUrlFn>(module.get(), "InternetOpenUrlA");
  const auto setOption = Entry<InternetSetOptionFn>(module.get(), "InternetSetOptionA");
  const auto close = Entry<InternetCloseHandleFn>(module.get(), "InternetCloseHandle");
  if (!open || !openUrl || !close) return false;

  const HINTERNET session = open(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!session) return false;
  if (setOption) {
    DWORD timeout = kTimeoutMilliseconds;
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
      setOption(session, option, &timeout, sizeof timeout);
    DWORD retries = 1;
    setOption(session, INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof retries);
  }
  const HINTERNET request = openUrl(session, url.c_str(), nullptr, 0, 0, 0);
  const bool opened = request != nullptr;
  if (request) close(request);
  close(session);
  return opened;
}

}  // namespace qz
