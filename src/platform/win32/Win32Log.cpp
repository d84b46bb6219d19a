#include "platform/win32/Win32Log.h"

#include "platform/win32/WinApi.h"

namespace qz {

namespace {

constexpr int kMaxLogNumber = 999;

// The line as UTF-8 with its line break: ANSI text of the user's code page
// goes through UTF-16 in one buffer (a line's UTF-8 takes at most three
// bytes per ANSI byte).
std::string Utf8Line(const std::string& text) {
  const int size = static_cast<int>(text.size());
  std::string buffer(text.size() * 5 + 2, '\0');
  wchar_t* utf16 = reinterpret_cast<wchar_t*>(&buffer[text.size() * 3 + (text.size() & 1)]);
  const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), size, utf16, size);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, utf16, wide, buffer.data(), size * 3, nullptr, nullptr);
  buffer.resize(static_cast<std::size_t>(bytes));
  return buffer += "\r\n";
}

}  // namespace

LogTime LocalLogTime() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return LogTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

Win32Log::~Win32Log() {
  if (file_) CloseHandle(file_);
}

bool Win32Log::OpenWith(const std::string& path, unsigned long disposition) {
  // Appending only: every write lands at the end, whoever else writes too.
  HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  file_ = file;
  path_ = path;
  LARGE_INTEGER size;
  if (GetFileSizeEx(file, &size) && size.QuadPart == 0) WriteBytes("\xEF\xBB\xBF");
  return true;
}

std::string Win32Log::Start(const LogRequest& request, const std::string& tempFolder, const char* kind) {
  if (request.path.empty()) return CreateNew(tempFolder, kind);
  // The full path, so that the log names the file it is in.
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(request.path.c_str(), sizeof full, full, nullptr);
  const std::string path = length && length < sizeof full ? std::string(full, length) : request.path;
  return OpenWith(path, OPEN_ALWAYS) ? path : std::string();
}

std::string Win32Log::CreateNew(const std::string& folder, const char* kind) {
  const LogTime now = LocalLogTime();
  for (int number = 1; number <= kMaxLogNumber; ++number) {
    std::string path = folder;
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += LogFileName(kind, now, number);
    if (OpenWith(path, CREATE_NEW)) return path;
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return {};
}

void Win32Log::WriteBytes(const std::string& bytes) {
  DWORD written = 0;
  WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void Win32Log::Line(std::string_view text) {
  if (!file_) return;
  WriteBytes(Utf8Line(LogLineText(LocalLogTime(), text)));
}

}  // namespace qz
