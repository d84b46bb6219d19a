#include "app/Program.h"

#include "app/CommandLine.h"
#include "app/Form1.h"
#include "app/FormLayout.h"
#include "app/Unattended.h"
#include "platform/LoggedDialogs.h"

namespace qz {

int RunProgram(Platform& platform) {
  const SetupCommand command = ReadSetupCommand(platform.process.Arguments(), platform.process.CommandLine());
  // Every box of the run goes through the log, and is answered in its place
  // when so asked.
  LoggedDialogs dialogs(platform.dialogs, platform.log, command.suppressBoxes);
  Platform services = WithDialogs(platform, dialogs);
  const int settled = SettleCommandLine(services, command);
  if (settled >= 0) return LoggedExit(services.log, settled);

  services.windows.SetApplicationTitle("Setup");
  TForm1 form(services);
  services.windows.RunForm(form, WizardFormDesign(services.windows.Dpi()));
  return LoggedExit(services.log, form.ExitCode());
}

}  // namespace qz
