#include "app/Unattended.h"

#include "package/NumberText.h"
#include "sysinfo/SystemInfo.h"

namespace qz {

namespace {

// A failure of the command line: a box unless the run is silent (nobody
// would answer it; the exit code says it), and the log when there is one.
int RefuseCommand(Platform& p, const SetupCommand& command, const std::string& text) {
  p.log.Write({"Refused: ", text});
  if (!command.silent) p.dialogs.MessageBox(nullptr, text, "Setup", mb::kOk | mb::kIconError);
  return exit_code::kEndedBeforeInstall;
}

std::string Number(std::uint32_t value) { return DecimalText(static_cast<std::int32_t>(value)); }

void LogHead(Platform& p, const SetupCommand& command) {
  p.log.Write({"Setup program ", kProgramVersion, ": ", p.process.ProgramPath()});
  p.log.Write({"Command line: ", p.process.CommandLine()});
  std::string system = "Windows ";
  if (const std::optional<OsVersion> v = p.system.Version())
    system += Number(v->major) + "." + Number(v->minor) + "." + Number(v->build);
  else
    system += "(version unknown)";
  try {
    system += TOSInfo::IsWow64(p.processes) ? ", 64-bit" : ", 32-bit";
  } catch (const Error&) {
    system += ", bitness unknown";
  }
  p.log.Line(system);
  p.log.Line(IsAdmin(p.system, p.security) ? "Elevated: yes (administrator)" : "Elevated: no");
  p.log.Write({"Mode: ", command.silent ? "silent" : "wizard", command.noPrerequisites ? ", no prerequisite checks" : "",
               command.suppressBoxes ? ", message boxes answered unattended" : ""});
}

}  // namespace

int SettleCommandLine(Platform& p, const SetupCommand& command) {
  if (command.log.wanted) {
    const std::string path = p.log.Start(command.log, p.process.TempFolder(), "Setup");
    if (path.empty())
      return RefuseCommand(p, command,
                           "The log file cannot be created:\r\n" +
                               (command.log.path.empty() ? p.process.TempFolder() : command.log.path));
    p.log.Write({"Log: ", path});
  }
  LogHead(p, command);
  if (command.help) {
    p.dialogs.MessageBox(nullptr, kSwitchHelpText, "Setup", mb::kOk | mb::kIconInformation);
    return exit_code::kCompleted;
  }
  if (command.destination && !IsUsableDestination(*command.destination))
    return RefuseCommand(p, command,
                         "The destination must be a full path to a folder (C:\\Folder or "
                         "\\\\server\\share\\folder):\r\n" +
                             *command.destination);
  if (command.destination) p.log.Write({"Destination from the command line: ", *command.destination});
  return -1;
}

int LoggedExit(ILog& log, int code) {
  log.Write({"Exit code ", DecimalText(code)});
  return code;
}

}  // namespace qz
