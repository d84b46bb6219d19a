#pragma once
// The identity child (tests/win32/identity): a run of it, with this
// process's inheritable handles, and with this process's token or its
// limited twin.
#include <windows.h>

#include <string>

namespace qzt {

// The child's command line: "qzidentify.exe" (quoted, from its build folder)
// and the arguments.
std::string IdentifyChildLine(const std::string& arguments);

// Starts a command line with this process's inheritable handles; `limited`:
// with the limited token linked to this process's (Wine gives every
// program an elevated token; Windows gives an unelevated administrator's
// programs such a one). False when it could not be started.
bool StartChild(const std::string& commandLine, bool limited, PROCESS_INFORMATION& started);

// Runs "qzidentify.exe ARGS REPORT" so and waits for it; the report's text,
// or "(exit N)" when it failed.
std::string RunIdentifyChild(bool limited, const std::string& arguments, const std::string& report);

}  // namespace qzt
