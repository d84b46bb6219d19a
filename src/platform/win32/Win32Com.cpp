/*
 * Converts program text in the ANSI code page to UTF-16: it measures the result, then fills a
 * string of that length.
 */
#include "platform/win32/Win32Com.h"

namespace qz {

std::wstring WideText(const std::string& text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

}  // namespace qz
