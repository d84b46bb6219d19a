#include "install/ServerFiles.h"

#include "platform/Platform.h"

namespace qz {

void UnregisterServerFile(Platform& platform, const std::string& path) {
  if (!platform.files.FileExists(path)) return;
  // Whatever the library answers, or whether it loads at all, the caller
  // goes on to overwrite it.
  platform.registration.UnregisterServer(path);
}

}  // namespace qz
