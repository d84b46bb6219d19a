/*
 * Settles the command line before the program changes anything, and writes the log's opening
 * lines. SettleCommandLine starts the log when asked, writes the head through LogHead, answers the
 * help switch and checks a given destination. Every refusal goes through RefuseCommand, which logs
 * the reason, shows a box only outside a silent run, and yields the ended-before-install code. A
 * result of -1 means the wizard or silent run goes on; LoggedExit records whatever code the
 * program finally ends with.
 */
#include "app/Unattended.h"

#include "platform/NumberText.h"
#include "sysinfo/SystemInfo.h"

namespace qz {

namespace {

// A failure of the command line: a box unless the run is silent (nobody
// would answer it; the exit code says it), and the log when there is one.
int RefuseCommand(Platform& p, const SetupCommand& command, const char* what, const std::string& subject) {
  // The box shows the reason, then the subject on its own line, e.g. "The log file cannot be
  // created:" above the folder.
  std::string text = what;
  text += ":\r\n";
  text += subject;
  p.log.Write({"Refused: ", text});
  if (!command.silent) p.dialogs.MessageBox(nullptr, text, "Setup", mb::kOk | mb::kIconError);
  return exit_code::kEndedBeforeInstall;
}

void AppendNumber(std::string& text, std::uint32_t value) { text += DecimalText(static_cast<std::int32_t>(value)); }

void LogHead(Platform& p) {
  p.log.Write({"Setup program ", kProgramVersion, ": ", p.process.CommandLine()});
  std::string system = "Windows ";
  // With a version of 10.0.19045 the line reads "Windows 10.0.19045, 64-bit, elevated"; with none
  // known it reads "Windows , 64-bit, …".
  if (const std::optional<OsVersion> v = p.system.Version()) {
    AppendNumber(system, v->major);
    system += '.';
    AppendNumber(system, v->minor);
    system += '.';
    AppendNumber(system, v->build);
  }
  bool wow64 = false;
  // A failing bitness query is passed over, and the head then reports 32-bit.
  try {
    wow64 = TOSInfo::IsWow64(p.processes);
  } catch (const Error&) {
  }
  system += wow64 ? ", 64-bit" : ", 32-bit";
  system += IsAdmin(p.system, p.security) ? ", elevated" : ", not elevated";
  p.log.Line(system);
}

}  // namespace

int SettleCommandLine(Platform& p, const SetupCommand& command) {
  if (command.log.wanted) {
    const std::string path = p.log.Start(command.log, p.process.TempFolder(), "Setup");
    // An empty path means the log could not start; the box names the asked path, or the temp
    // folder when no path was given.
    if (path.empty())
      return RefuseCommand(p, command, "The log file cannot be created",
                           command.log.path.empty() ? p.process.TempFolder() : command.log.path);
    p.log.Write({"Log: ", path});
  }
  LogHead(p);
  if (command.help) {
    p.dialogs.MessageBox(nullptr, kSwitchHelpText, "Setup", mb::kOk | mb::kIconInformation);
    return exit_code::kCompleted;
  }
  // Both going on without a destination and going on with an accepted one return -1.
  if (!command.destination) return -1;
  if (!IsUsableDestination(*command.destination))
    return RefuseCommand(p, command, "The destination must be a full path to a folder", *command.destination);
  p.log.Write({"Destination: ", *command.destination});
  return -1;
}

int LoggedExit(ILog& log, int code) {
  log.Write({"Exit code ", DecimalText(code)});
  return code;
}

}  // namespace qz
