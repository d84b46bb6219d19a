#pragma once
#include "platform/Dialogs.h"
#include "platform/Digest.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/MessagePump.h"
#include "platform/Process.h"
#include "platform/ProcessProof.h"
#include "platform/Processes.h"
#include "platform/Profile.h"
#include "platform/Registration.h"
#include "platform/Registry.h"
#include "platform/Security.h"
#include "platform/Shell.h"
#include "platform/System.h"

namespace qz {

// The services of the operating system that undoing an installation asks
// for: the part of the platform the uninstaller uses, passed in by its
// program entry (the real ones) or by a test (the doubles).
struct UninstallServices {
  IFileSystem& files;
  IProcess& process;
  IDialogs& dialogs;
  IMessagePump& pump;
  IShell& shell;
  IProfile& profile;
  IRegistry& registry;
  ISystem& system;
  IProcessQueries& processes;
  ISecurity& security;
  IRegistration& registration;
  ILog& log;
  IDigest& digest;
  IProcessProof& proof;  // who started this process
};

}  // namespace qz
