#pragma once
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/MessagePump.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/Registration.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/System.h"

namespace qz {

// The services of the operating system that the undo steps ask for: what
// the uninstaller's services and the setup program's platform both hold,
// so that either program can undo what a record lists.
struct UndoServices {
  IFileSystem& files;
  IProcess& process;
  IMessagePump& pump;
  IShell& shell;
  IProfile& profile;
  IRegistry& registry;
  ISystem& system;
  IRegistration& registration;
  ILog& log;
};

// The undo services out of either program's services (the members of the
// same names).
template <class Services>
UndoServices UndoServicesOf(Services& s) {
  return UndoServices{s.files, s.process, s.pump, s.shell, s.profile, s.registry, s.system, s.registration, s.log};
}

}  // namespace qz
