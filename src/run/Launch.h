#pragma once
#include <string>

namespace qz {

struct Platform;
class IFileSystem;
class IProcess;
class IShell;
class ISystem;

// Starts a program and waits until it ends: the command line is the quoted
// program path, a blank and the parameters, never cut; the working folder is
// the program's folder. True when the process was started.
bool RunAndWait(IProcess& process, const std::string& program, const std::string& parameters, int show);

// Opens a file, a program with switches (text " /" options) or an address.
// Text whose folder does not exist and that carries no " /" goes to the
// shell as it stands (addresses, documents the shell knows). Otherwise the
// program is run and waited for (wait: result 1, whether or not it started)
// or opened by the shell in its own folder (result 0).
int OpenFileOrAddress(Platform& platform, const std::string& text, bool wait);

// Runs a command of the configuration or the uninstall record: with wait,
// RunAndWait; otherwise the shell opens an existing file in its own folder
// with the parameters, or anything else (an address, a document) as it
// stands without them. False when it could not be started.
bool RunCommand(IProcess& process, IFileSystem& files, IShell& shell, const std::string& command,
                const std::string& parameters, int show, bool wait);

// Asks Windows to restart, with the shutdown privilege when it is needed.
// Failures are not reported.
void RestartWindows(ISystem& system);

}  // namespace qz
