/*
 * Gathers one instance of each Win32 service in a single object for the program entry and the
 * Win32 tests, and hands them out together as a Platform. The members are built in declaration
 * order, and the constructor body links the pump to the window system only once all of them exist.
 */
#pragma once
#include "platform/Platform.h"
#include "platform/win32/Win32CabinetLibrary.h"
#include "platform/win32/Win32Digest.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Internet.h"
#include "platform/win32/Win32Log.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Profile.h"
#include "platform/win32/Win32Registration.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32ShellLinks.h"
#include "platform/win32/Win32Security.h"
#include "platform/win32/Win32System.h"
#include "platform/win32/Win32SystemQueries.h"
#include "platform/win32/Win32VersionResource.h"
#include "platform/win32/Win32Windows.h"

namespace qz {

// The real services, gathered for the program entry and the Win32 tests.
struct Win32Platform {
  Win32FileSystem files;
  Win32Process process;
  Win32Dialogs dialogs;
  Win32MessagePump pump;
  Win32CabinetLibrary cabinets;
  Win32Shell shell;
  Win32WindowSystem windows;
  Win32Profile profile;
  Win32Registry registry;
  Win32SystemQueries system;
  Win32ProcessQueries processes;
  Win32Security security;
  Win32Internet internet;
  Win32VersionResources versions;
  Win32ShellLinks links;
  Win32Registration registration;
  Win32Log log;
  Win32Digest digest;

  // Connects the pump to the window system, whose TakeKey the pump's message loop offers each
  // message to before translating and dispatching it.
  Win32Platform() { pump.Attach(windows); }

  Platform Services() {
    return Platform{files,   process, dialogs, pump,      cabinets, shell,     windows,
                    profile, registry, system, processes, security, internet, versions,
                    links,   registration, log, digest};
  }
};

}  // namespace qz
