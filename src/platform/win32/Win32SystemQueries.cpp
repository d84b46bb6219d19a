/*
 * Answers system questions over Win32: the Windows, system and temp folders, shell special
 * folders, the default language, today's date, the OS version and upper-casing. The folder and
 * date queries use fixed buffers of kFolderBuffer characters and give an empty string when the
 * call fails or the answer does not fit. Special folders need both the shell and the COM function
 * tables, because the item list the shell returns is freed with CoTaskMemFree.
 */
#include "platform/win32/Win32SystemQueries.h"

#include "platform/win32/Win32ShellLibraries.h"
#include "platform/win32/WinApi.h"

namespace qz {

namespace {

// The folder queries use buffers of this many characters.
constexpr UINT kFolderBuffer = 255;

std::string Folder(UINT (WINAPI* query)(LPSTR, UINT)) {
  char buffer[kFolderBuffer + 1];
  // These calls return the length copied, or the size needed when the buffer is too small. A
  // result of 0, or one at or over the buffer size, gives an empty string.
  const UINT length = query(buffer, kFolderBuffer);
  return length > 0 && length < kFolderBuffer ? std::string(buffer, length) : std::string();
}

}  // namespace

std::string Win32SystemQueries::WindowsFolder() { return Folder(GetWindowsDirectoryA); }

std::string Win32SystemQueries::SystemFolder() { return Folder(GetSystemDirectoryA); }

std::string Win32SystemQueries::TempPath() {
  char buffer[kFolderBuffer + 1];
  const DWORD length = GetTempPathA(kFolderBuffer, buffer);
  return length > 0 && length < kFolderBuffer ? std::string(buffer, length) : std::string();
}

std::string Win32SystemQueries::SpecialFolder(int csidl, WindowHandle owner) {
  const ShellFunctions* shell = Shell();
  const ComFunctions* com = Com();
  if (!shell || !com) return {};
  LPITEMIDLIST list = nullptr;
  // Any result other than S_OK, or a null list, counts as no such folder.
  if (shell->specialFolderLocation(static_cast<HWND>(owner), csidl, &list) != S_OK || !list) return {};
  char path[MAX_PATH + 1] = {};
  const bool resolved = shell->pathFromIdList(list, path);
  // The item list is freed whether or not the path resolved.
  com->taskMemFree(list);
  return resolved ? std::string(path) : std::string();
}

std::uint16_t Win32SystemQueries::SystemDefaultLangId() { return GetSystemDefaultLangID(); }

std::string Win32SystemQueries::ShortDateToday() {
  char buffer[kFolderBuffer + 1];
  const int length = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, buffer, kFolderBuffer);
  // The length counts the terminating null.
  return length > 1 ? std::string(buffer, static_cast<std::size_t>(length - 1)) : std::string();
}

std::optional<OsVersion> Win32SystemQueries::Version() {
  static_assert(sizeof(OSVERSIONINFOA) == 148);
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  // GetVersionExA may report an older version to programs whose manifest does not declare the
  // newer Windows releases.
  if (!GetVersionExA(&info)) return std::nullopt;
  return OsVersion{info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber, info.dwPlatformId};
}

CalendarDate Win32SystemQueries::LocalDate() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return CalendarDate{now.wYear, now.wMonth, now.wDay};
}

std::string Win32SystemQueries::UpperCase(std::string_view text) {
  std::string upper(text);
  // Converts in place over exactly the string's length; an empty string skips the call.
  if (!upper.empty()) CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
  return upper;
}

}  // namespace qz
