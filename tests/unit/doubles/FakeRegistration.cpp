/*
 * Answers registration calls as the test's maps arrange, and whether the file exists in the memory
 * file system decides first whether anything loads. Both server calls go through Call, which
 * resets lastError and picks the answer. Through Code it then leaves either the test's per-path
 * code or the default code for that outcome. Type-library registration works the same way, while
 * type-library removal and the font calls leave lastError as it was. Each call is appended to a
 * record vector for the assertions.
 */
#include "doubles/FakeRegistration.h"

#include <algorithm>

#include "doubles/MemoryFileSystem.h"

namespace qz::test {

// Stores and returns the test's code for this path when one is set, else the given default; for
// example, codes["a.dll"] = 5 makes a failing call on a.dll leave 5 instead of kFail.
std::uint32_t FakeRegistration::Code(const std::string& path, std::uint32_t otherwise) {
  const auto it = codes.find(path);
  lastError = it == codes.end() ? otherwise : it->second;
  return lastError;
}

ServerCall FakeRegistration::Call(const std::string& path, std::vector<std::string>& calls) {
  lastError = 0;
  if (!files_.FileExists(path)) {
    Code(path, kModuleNotFound);
    return ServerCall::NotLoaded;
  }
  const auto it = servers.find(path);
  const ServerCall answer = it == servers.end() ? ServerCall::Succeeded : it->second;
  // Only outcomes where the entry point ran are recorded; NotLoaded and NoEntry leave the call
  // list unchanged.
  if (answer == ServerCall::Failed || answer == ServerCall::Succeeded) calls.push_back(path);
  if (answer == ServerCall::NotLoaded) Code(path, kBadExeFormat);
  if (answer == ServerCall::NoEntry) Code(path, kProcNotFound);
  if (answer == ServerCall::Failed) Code(path, kFail);
  return answer;
}

ServerCall FakeRegistration::RegisterServer(const std::string& path) { return Call(path, registered); }

ServerCall FakeRegistration::UnregisterServer(const std::string& path) { return Call(path, unregistered); }

TypeLibraryResult FakeRegistration::RegisterTypeLibrary(const std::string& path, const std::string& helpFolder) {
  // Recorded before any check, so a call on a missing file still appears.
  typeLibraryCalls.emplace_back(path, helpFolder);
  lastError = 0;
  const auto it = typeLibraries.find(path);
  const TypeLibraryResult answer = !files_.FileExists(path) ? TypeLibraryResult::NotLoaded
                                   : it == typeLibraries.end() ? TypeLibraryResult::Registered
                                                               : it->second;
  if (answer == TypeLibraryResult::NotLoaded) Code(path, kCantLoadLibrary);
  if (answer == TypeLibraryResult::Failed) Code(path, kFail);
  return answer;
}

TypeLibraryRemoval FakeRegistration::UnregisterTypeLibrary(const std::string& path) {
  // A missing file gives NotLoaded without being recorded and without touching lastError.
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
  // A path that was already added is appended again rather than rejected.
  if (!files_.FileExists(path) || std::count(badFonts.begin(), badFonts.end(), path)) return false;
  fonts.push_back(path);
  return true;
}

}  // namespace qz::test
