#include "platform/win32/Win32Profile.h"

#include "platform/win32/WinApi.h"

namespace qz {

namespace {
// Returned in place of a missing key: a value can never hold this text,
// since it is longer than any buffer the program reads with.
constexpr char kMissing[] = "\x01qz-missing\x01";
}  // namespace

std::optional<std::string> Win32Profile::ReadString(const std::string& file, const std::string& section,
                                                    const std::string& key, std::size_t bufferSize) {
  std::string buffer(bufferSize, '\0');
  const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissing, buffer.data(),
                                                static_cast<DWORD>(bufferSize), file.c_str());
  buffer.resize(length);
  if (buffer == kMissing) return std::nullopt;
  return buffer;
}

std::vector<std::string> Win32Profile::ReadKeys(const std::string& file, const std::string& section,
                                                std::size_t bufferSize) {
  std::string buffer(bufferSize, '\0');
  const DWORD length = GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(),
                                                static_cast<DWORD>(bufferSize), file.c_str());
  std::vector<std::string> keys;
  for (std::size_t at = 0; at < length;) {
    const std::size_t end = buffer.find('\0', at);
    if (end == std::string::npos || end == at) break;
    keys.push_back(buffer.substr(at, end - at));
    at = end + 1;
  }
  return keys;
}

bool Win32Profile::WriteString(const std::string& file, const std::string& section, const std::string& key,
                               const std::string& value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str());
}

bool Win32Profile::DeleteKey(const std::string& file, const std::string& section, const std::string& key) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, file.c_str());
}

}  // namespace qz
