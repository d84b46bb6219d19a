/*
 * Starts programs, documents and addresses by choosing between a process that is waited for
 * (IProcess) and a hand-off to the shell. It also asks the system for a restart.
 */
#include "run/Launch.h"

#include "run/ActionFields.h"
#include "package/PathText.h"
#include "platform/Platform.h"

namespace qz {

bool RunAndWait(IProcess& process, const std::string& program, const std::string& parameters, int show) {
  const std::string commandLine = Concat({"\"", program, "\" ", parameters});
  return process.StartAndWait(commandLine, ExtractFilePath(program), show);
}

int OpenFileOrAddress(Platform& platform, const std::string& text, bool wait) {
  // The first " /" splits the program from its switches: "C:\App\tool.exe /s /q" gives file
  // "C:\App\tool.exe" and parameters "/s /q".
  const std::size_t switches = text.find(" /");
  // With no switches and no existing folder, the text is taken as an address or a document and
  // goes to the shell untouched.
  if (switches == std::string::npos && !platform.files.DirectoryExists(ExtractFileDir(text))) {
    platform.shell.Execute(nullptr, "open", text, "", "", show_window::kNormal);
    return 0;
  }
  const std::string file = switches == std::string::npos ? text : text.substr(0, switches);
  const std::string parameters = switches == std::string::npos ? std::string() : text.substr(switches + 1);
  if (wait) {
    RunAndWait(platform.process, file, parameters, show_window::kNormal);
    return 1;
  }
  platform.shell.Execute(nullptr, "open", ExtractFileName(file), parameters, ExtractFileDir(file), show_window::kNormal);
  return 0;
}

bool RunCommand(IProcess& process, IFileSystem& files, IShell& shell, const std::string& command,
                const std::string& parameters, int show, bool wait) {
  if (wait) return RunAndWait(process, command, parameters, show);
  if (files.FileExists(command))
    return shell.Execute(nullptr, "open", ExtractFileName(command), parameters, ExtractFileDir(command), show);
  return shell.Execute(nullptr, "open", command, "", "", show);  // an address or a document the shell knows
}

void RestartWindows(ISystem& system) {
  // A restart is first asked without extra privilege. The privilege is enabled only when that
  // fails, and the second attempt's result is ignored.
  if (system.RequestRestart()) return;
  if (system.EnableShutdownPrivilege()) system.RequestRestart();
}

}  // namespace qz
