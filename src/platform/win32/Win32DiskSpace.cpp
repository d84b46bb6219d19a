/*
 * Reports the free bytes available to this user on the volume holding root, or 0 when the query
 * fails.
 */
#include "platform/win32/Win32FileSystem.h"

#include "platform/win32/WinApi.h"

namespace qz {

std::int64_t Win32FileSystem::FreeBytes(const std::string& root) {
  ULARGE_INTEGER available, total, free;
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) return 0;
  return static_cast<std::int64_t>(available.QuadPart);
}

}  // namespace qz
