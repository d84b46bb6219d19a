#pragma once
#include <string>

namespace qz {

struct Platform;
class IProcess;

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

}  // namespace qz
