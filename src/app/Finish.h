#pragma once

namespace qz {

struct Wizard;
struct SetupState;

// The exit code of an installation that completed: 3 when a line failed or
// was passed over (at start-up or in the run), else 0.
int CompletedExitCode(const SetupState& state);

// Whether the window may close. On the finish page the close performs the
// finish options; elsewhere the user is asked first. A cancel confirmed
// during the install run only asks the run to stop: the window stays until
// the run has ended the program.
bool CloseQuery(Wizard& wizard);

// The checked finish options (launch, readme, custom action, restart), then
// the release of the configuration and language and the removal of the work
// folder.
void RunFinishActions(Wizard& wizard);

}  // namespace qz
