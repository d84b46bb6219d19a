#include "uninstall/Program.h"

#include "uninstall/CommandLine.h"
#include "uninstall/Handover.h"
#include "uninstall/Uninstallation.h"

namespace qz {

int RunUninstaller(UninstallServices& services) {
  const UninstallCommand command = ReadUninstallCommand(services.process.Arguments());
  switch (command.role) {
    case UninstallCommand::Role::Original:
      return RunCopy(services, command.silent);
    case UninstallCommand::Role::Copy:
      return Uninstall(services, command.original, command.originalId, command.silent);
    case UninstallCommand::Role::Helper:
      RemoveLeftovers(services, command.originalId, command.leftovers);
      return exit_code::kCompleted;
  }
  return exit_code::kEndedBeforeInstall;
}

}  // namespace qz
