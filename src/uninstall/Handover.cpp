#include "uninstall/Handover.h"

#include "install/FileCopy.h"
#include "package/PathText.h"
#include "sysinfo/SystemInfo.h"
#include "uninstall/CommandLine.h"
#include "uninstall/UninstallDialogs.h"

namespace qz {

namespace {

// How long the original waits for another uninstallation's copy to end
// before it gives up, and how long the helper waits for the original.
constexpr unsigned kOtherCopyWaitMs = 30000;
constexpr unsigned kOriginalWaitMs = 60000;
constexpr unsigned kStepMs = 100;
// Tries to delete a file whose program has just ended: the system may hold
// it a moment longer.
constexpr int kDeleteTries = 30;

void WaitForOtherCopy(UninstallServices& s) {
  for (unsigned waited = 0; waited < kOtherCopyWaitMs && IsProcessRunning(s.system, s.processes, kUninstallerCopyName);
       waited += kStepMs)
    s.pump.Sleep(kStepMs);
}

bool DeleteWithPatience(UninstallServices& s, const std::string& path) {
  for (int attempt = 0; attempt < kDeleteTries; ++attempt) {
    if (s.files.DeleteFile(path) || !s.files.FileExists(path)) return true;
    s.pump.Sleep(kStepMs);
  }
  return false;
}

}  // namespace

int RunCopy(UninstallServices& s, bool silent, const LogRequest& log) {
  UninstallDialogs dialogs(s.dialogs, silent);
  const std::string self = s.process.ProgramPath();
  const std::string copy = JoinPath({s.process.TempFolder(), kUninstallerCopyName});
  // A copy still running (another uninstallation's helper, say) holds the
  // file; started as such a copy itself, there is nothing to wait for.
  if (s.system.UpperCase(ExtractFileName(self)) != s.system.UpperCase(kUninstallerCopyName)) WaitForOtherCopy(s);
  if (!CopyWholeFile(s.files, self, copy)) {
    dialogs.Tell("The uninstaller could not be copied to " + copy + ".\r\n\r\nNothing was removed.", mb::kIconError);
    return exit_code::kEndedBeforeInstall;
  }
  UninstallCommand command;
  command.role = UninstallCommand::Role::Copy;
  command.silent = silent;
  command.original = self;
  command.originalId = s.process.ProcessId();
  command.log = log;
  s.log.Write({"Starting the copy ", copy});
  const std::optional<std::uint32_t> code =
      s.process.StartAndWaitForExitCode(UninstallCommandLine(copy, command), s.process.TempFolder(), show_window::kNormal);
  if (!s.files.DeleteFile(copy)) s.files.DeleteAtRestart(copy);
  if (!code) {
    dialogs.Tell("The uninstaller could not start its copy " + copy + ".\r\n\r\nNothing was removed.", mb::kIconError);
    return exit_code::kEndedBeforeInstall;
  }
  return *code <= static_cast<std::uint32_t>(exit_code::kCompletedWithErrors) ? static_cast<int>(*code)
                                                                               : exit_code::kInstallStopped;
}

void RemoveLeftovers(UninstallServices& s, std::uint32_t originalId, const std::vector<std::string>& leftovers) {
  s.process.WaitForExit(originalId, kOriginalWaitMs);
  for (const std::string& path : leftovers) {
    if (s.files.DirectoryExists(path)) {
      if (!s.files.RemoveDirectory(path)) s.files.DeleteAtRestart(path);
    } else if (!DeleteWithPatience(s, path)) {
      s.files.DeleteAtRestart(path);
    }
  }
}

}  // namespace qz
