#pragma once
#include "platform/CabinetLibrary.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Digest.h"
#include "platform/FileSystem.h"
#include "platform/Internet.h"
#include "platform/Log.h"
#include "platform/MessagePump.h"
#include "platform/Process.h"
#include "platform/Processes.h"
#include "platform/Profile.h"
#include "platform/Registration.h"
#include "platform/Registry.h"
#include "platform/Security.h"
#include "platform/Shell.h"
#include "platform/ShellLinks.h"
#include "platform/System.h"
#include "platform/VersionResource.h"

namespace qz {

// Everything the program asks of the operating system, passed in by the
// program entry (real services) or by a test (doubles).
struct Platform {
  IFileSystem& files;
  IProcess& process;
  IDialogs& dialogs;
  IMessagePump& pump;
  ICabinetLibrary& cabinets;
  IShell& shell;
  IWindowSystem& windows;
  IProfile& profile;
  IRegistry& registry;
  ISystem& system;
  IProcessQueries& processes;
  ISecurity& security;
  IInternet& internet;
  IVersionResources& versions;
  IShellLinks& links;
  IRegistration& registration;
  ILog& log;
  IDigest& digest;
};

// The same services with other message boxes.
inline Platform WithDialogs(const Platform& p, IDialogs& dialogs) {
  return Platform{p.files,    p.process,  dialogs,     p.pump,     p.cabinets, p.shell,
                  p.windows,  p.profile,  p.registry,  p.system,   p.processes, p.security,
                  p.internet, p.versions, p.links,     p.registration, p.log, p.digest};
}

}  // namespace qz
