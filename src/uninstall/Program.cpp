/*
 * Entry point of the uninstaller: it reads the command line, swaps in dialogs that log every box,
 * starts the shared log when one is asked for, and then dispatches on the role. The original runs
 * RunCopy, the copy runs Uninstall, and the helper runs RemoveOriginal. A copy or helper is first
 * checked by HandOverRefusal and ends with kEndedBeforeInstall when refused.
 */
#include "uninstall/Program.h"

#include "platform/NumberText.h"
#include "platform/LoggedDialogs.h"
#include "uninstall/CommandLine.h"
#include "uninstall/Handover.h"
#include "uninstall/HandoverProof.h"
#include "uninstall/Uninstallation.h"

namespace qz {

namespace {

int Run(UninstallServices& services, const UninstallCommand& command) {
  if (command.role != UninstallCommand::Role::Original) {
    // A command line that names a copy's or helper's role proves nothing.
    const std::string refusal = HandOverRefusal(services, command);
    // The refusal is always logged; only the message box depends on silent.
    if (!refusal.empty()) {
      services.log.Write({"Refused: not started by the uninstaller: ", refusal});
      if (!command.silent)
        services.dialogs.MessageBox(nullptr,
                                    "This program was not started by the uninstaller.\r\n\r\nNothing was removed.",
                                    "Uninstall", mb::kOk | mb::kIconError);
      return exit_code::kEndedBeforeInstall;
    }
  }
  switch (command.role) {
    case UninstallCommand::Role::Original:
      return RunCopy(services, command.silent, command.log);
    case UninstallCommand::Role::Copy:
      return Uninstall(services, command.original, command.originalId, command.silent, command.log,
                       command.originalHandle);
    case UninstallCommand::Role::Helper:
      // The helper always reports kCompleted, because RemoveOriginal only logs or marks for
      // restart what it could not delete.
      RemoveOriginal(services, command);
      return exit_code::kCompleted;
  }
  // Reached only for a role value outside the three handled above.
  return exit_code::kEndedBeforeInstall;
}

// Any role other than Original and Copy is named helper.
const char* RoleName(UninstallCommand::Role role) {
  switch (role) {
    case UninstallCommand::Role::Original: return "original";
    case UninstallCommand::Role::Copy: return "copy";
    default: return "helper";
  }
}

}  // namespace

int RunUninstaller(UninstallServices& services) {
  UninstallCommand command = ReadUninstallCommand(services.process.Arguments());
  // Every box is written to the log with its answer.
  LoggedDialogs dialogs(services.dialogs, services.log, false);
  // A copy of the services with LoggedDialogs in place of the given dialogs, so Run and everything
  // it calls logs each box.
  UninstallServices s{services.files,    services.process, dialogs,           services.pump,
                      services.shell,    services.profile, services.registry, services.system,
                      services.processes, services.security, services.registration, services.log,
                      services.digest,   services.proof};
  if (command.log.wanted) {
    // An empty result means no log file could be opened, and nothing else is done.
    const std::string path = s.log.Start(command.log, s.process.TempFolder(), "Uninstall");
    if (path.empty()) {
      if (!command.silent)
        s.dialogs.MessageBox(nullptr, "The log file cannot be created:\r\n" + command.log.path, "Uninstall",
                             mb::kOk | mb::kIconError);
      return exit_code::kEndedBeforeInstall;
    }
    // The other processes of the uninstallation add to this one file.
    command.log.path = path;
  }
  s.log.Write({"Uninstaller ", kProgramVersion, " (", RoleName(command.role), "): ", s.process.CommandLine()});
  const int code = Run(s, command);
  // Each process logs its own exit code, so the shared file shows how every role ended.
  s.log.Write({"Uninstaller (", RoleName(command.role), ") exit code ", DecimalText(code)});
  return code;
}

}  // namespace qz
