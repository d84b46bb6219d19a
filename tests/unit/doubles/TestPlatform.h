#pragma once
#include "doubles/FakeCabinetLibrary.h"
#include "doubles/LibraryDigest.h"
#include "doubles/FakeRegistration.h"
#include "doubles/FakeSystem.h"
#include "doubles/FakeRegistrySystem.h"
#include "doubles/FakeSysInfo.h"
#include "doubles/MemoryFileSystem.h"
#include "doubles/MemoryLog.h"
#include "doubles/MemoryProfile.h"
#include "doubles/MemoryWindows.h"
#include "doubles/FakeShellLinks.h"
#include "platform/Platform.h"

namespace qz::test {

// Every double in one place, wired to each other.
struct TestPlatform {
  MemoryFileSystem files;
  FakeProcess process;
  FakeDialogs dialogs;
  FakePump pump;
  FakeCabinetLibrary cabinets{files};
  FakeShell shell;
  MemoryWindowSystem windows;
  MemoryProfile profile{files};
  FakeRegistry registry;
  FakeSystemQueries system;
  FakeProcessQueries processes;
  FakeSecurity security;
  FakeInternet internet;
  FakeVersionResources versions;
  FakeShellLinks links{files};
  FakeRegistration registration{files};
  MemoryLog log;
  LibraryDigest digest;

  TestPlatform() {
    // A pump handles what the program posted to its window.
    pump.windows = &windows;
    // A picture loads when its file exists and looks like a bitmap.
    windows.pictureLoader = [this](const std::string& path) {
      return files.FileExists(path) && files.Data(path).rfind("BM", 0) == 0;
    };
  }
  Platform Services() { return Services(profile); }
  // The same with another profile service in place of the double's.
  Platform Services(IProfile& profileService) {
    return Platform{files,          process,  dialogs, pump,      cabinets, shell,     windows,
                    profileService, registry, system,  processes, security, internet, versions,
                    links,          registration, log, digest};
  }
};

}  // namespace qz::test
