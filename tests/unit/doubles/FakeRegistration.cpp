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

TypeLibraryRemoval FakeRegistration::UnregisterTypeLibrary(const std::string& path) {
  if (!files_.FileExists(path)) return TypeLibraryRemoval::NotLoaded;
  const auto it = typeLibraryRemovals.find(path);
  const TypeLibraryRemoval answer = it == typeLibraryRemovals.end() ? TypeLibraryRemoval::Removed : it->second;
  if (answer == TypeLibraryRemoval::Removed) typeLibrariesRemoved.push_back(path);
  return answer;
}

bool FakeRegistration::RemoveFont(const std::string& path) {
  // The table holds what was added in this session, by the path given.
  const auto it = std::find(fonts.begin(), fonts.end(), path);
  if (it == fonts.end()) return false;
  fonts.erase(it);
  fontsRemoved.push_back(path);
  return true;
}

bool FakeRegistration::AddFont(const std::string& path) {
  if (!files_.FileExists(path) || std::count(badFonts.begin(), badFonts.end(), path)) return false;
  fonts.push_back(path);
  return true;
}

}  // namespace qz::test
