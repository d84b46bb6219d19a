#include "doubles/FakeRegistration.h"

#include <algorithm>

#include "doubles/MemoryFileSystem.h"

namespace qz::test {

ServerCall FakeRegistration::Call(const std::string& path, std::vector<std::string>& calls) {
  if (!files_.FileExists(path)) return ServerCall::NotLoaded;
  const auto it = servers.find(path);
  const ServerCall answer = it == servers.end() ? ServerCall::Succeeded : it->second;
  if (answer == ServerCall::Failed || answer == ServerCall::Succeeded) calls.push_back(path);
  return answer;
}

ServerCall FakeRegistration::RegisterServer(const std::string& path) { return Call(path, registered); }

ServerCall FakeRegistration::UnregisterServer(const std::string& path) { return Call(path, unregistered); }

TypeLibraryResult FakeRegistration::RegisterTypeLibrary(const std::string& path, const std::string& helpFolder) {
  typeLibraryCalls.emplace_back(path, helpFolder);
  if (!files_.FileExists(path)) return TypeLibraryResult::NotLoaded;
  const auto it = typeLibraries.find(path);
  return it == typeLibraries.end() ? TypeLibraryResult::Registered : it->second;
}

bool FakeRegistration::AddFont(const std::string& path) {
  if (!files_.FileExists(path) || std::count(badFonts.begin(), badFonts.end(), path)) return false;
  fonts.push_back(path);
  return true;
}

}  // namespace qz::test
