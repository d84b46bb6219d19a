// qzprereq: the programs around the prerequisite checks in the end-to-end
// scenarios. Each use writes what it was asked into a log beside itself.
//
//   qzprereq.exe /busy           a program that runs (no window) until a file
//                                <its path>.stop appears; it leaves
//                                <its path>.running once started. For the
//                                running-program check
//   qzprereq.exe /plant WHAT     a runtime "installer": plants the registry
//                                key of WHAT (dotnet45, or none) in its own
//                                view and ends; logs to installer.log
//   qzprereq.exe /record TEXT    a stand-in browser, registered as the
//                                prefix's http handler; logs the address to
//                                browser.log
//
// Exit code 0, or 2 for an unknown use.

#include <windows.h>

#include <string>

namespace {

std::string Beside(const char* name) {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  folder.resize(folder.rfind('\\') + 1);
  return folder + name;
}

void Log(const char* file, const std::string& line) {
  const HANDLE h = CreateFileA(Beside(file).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(h);
}

int Busy() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string self(path, n);
  const std::string stop = self + ".stop";
  const HANDLE running = CreateFileA((self + ".running").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
  if (running != INVALID_HANDLE_VALUE) CloseHandle(running);
  // Ends on its own after five minutes, so that no test leaves it behind.
  for (int i = 0; i < 6000; ++i) {
    if (GetFileAttributesA(stop.c_str()) != INVALID_FILE_ATTRIBUTES) return 0;
    Sleep(50);
  }
  return 0;
}

int Plant(const std::string& what) {
  Log("installer.log", "plant " + what);
  if (what == "none") return 0;
  if (what != "dotnet45") return 2;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4.5", 0, nullptr, 0,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return 3;
  const DWORD one = 1;
  const LONG set = RegSetValueExA(key, "Install", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
  RegCloseKey(key);
  return set == ERROR_SUCCESS ? 0 : 3;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmd, int) {
  const std::string line = cmd;
  const std::size_t blank = line.find(' ');
  const std::string use = line.substr(0, blank);
  const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
  if (use == "/busy") return Busy();
  if (use == "/plant") return Plant(rest);
  if (use == "/record") {
    Log("browser.log", rest);
    return 0;
  }
  return 2;
}
