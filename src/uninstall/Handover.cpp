#include "uninstall/Handover.h"

#include "install/FileCopy.h"
#include "package/WorkFolder.h"
#include "package/PathText.h"
#include "platform/ScopedFile.h"
#include "sysinfo/SystemInfo.h"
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
// The copy's folder: QZU and eight digits, too many names to take them all
// beforehand.
constexpr const char* kCopyFolderPrefix = "QZU";
constexpr int kCopyFolderDigits = 8;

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

void RemoveAtRestart(UninstallServices& s, const std::string& path) {
  s.log.Write({s.files.DeleteAtRestart(path) ? "Marked for deletion at restart: " : "Left in place: ", path});
}

bool IsEmptyFolder(UninstallServices& s, const std::string& folder) {
  if (!s.files.DirectoryExists(folder)) return false;
  for (const DirEntry& entry : s.files.List(JoinPath({folder, "*.*"})))
    if (entry.name != "." && entry.name != "..") return false;
  return true;
}

// Starts the copy and waits for it, its file held so that nobody replaces
// it meanwhile (reading and running it stay possible); nullopt when it
// could not be started.
std::optional<std::uint32_t> StartCopy(UninstallServices& s, const std::string& copy, const UninstallCommand& command) {
  const ScopedFile held(s.files, copy,
                        OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting, 0});
  if (!held.IsOpen() || command.originalHandle == 0) return std::nullopt;
  s.log.Write({"Starting the copy ", copy});
  return s.proof.StartInheriting(UninstallCommandLine(copy, command), s.process.TempFolder(), show_window::kNormal,
                                   true);
}

}  // namespace

int RunCopy(UninstallServices& s, bool silent, const LogRequest& log) {
  UninstallDialogs dialogs(s.dialogs, silent);
  const std::string self = s.process.ProgramPath();
  // A copy still running (another uninstallation's helper, say) may be
  // waited for by a setup program; started as such a copy itself, there is
  // nothing to wait for.
  if (s.system.UpperCase(ExtractFileName(self)) != s.system.UpperCase(kUninstallerCopyName)) WaitForOtherCopy(s);
  WorkFolder folder(s.files, s.process.TempFolder(), s.process.ClockSeed(), kCopyFolderPrefix, kCopyFolderDigits);
  if (!folder.Create()) {
    s.log.Write({"No folder for the copy could be created in ", s.process.TempFolder()});
    dialogs.Tell("The uninstaller could not create a folder for its copy in " + s.process.TempFolder() +
                     ".\r\n\r\nNothing was removed.",
                 mb::kIconError);
    return exit_code::kEndedBeforeInstall;
  }
  const std::string copy = JoinPath({folder.Path(), kUninstallerCopyName});
  if (!CopyWholeFile(s.files, self, copy)) {
    folder.Remove();
    dialogs.Tell("The uninstaller could not be copied to " + copy + ".\r\n\r\nNothing was removed.", mb::kIconError);
    return exit_code::kEndedBeforeInstall;
  }
  UninstallCommand command;
  command.role = UninstallCommand::Role::Copy;
  command.silent = silent;
  command.original = self;
  command.originalId = s.process.ProcessId();
  command.originalHandle = s.proof.InheritableSelfHandle();
  command.log = log;
  const std::optional<std::uint32_t> code = StartCopy(s, copy, command);
  folder.Remove();
  if (s.files.DirectoryExists(folder.Path())) {
    RemoveAtRestart(s, copy);
    RemoveAtRestart(s, folder.Path());
  }
  if (!code) {
    dialogs.Tell("The uninstaller could not start its copy " + copy + ".\r\n\r\nNothing was removed.", mb::kIconError);
    return exit_code::kEndedBeforeInstall;
  }
  return *code <= static_cast<std::uint32_t>(exit_code::kCompletedWithErrors) ? static_cast<int>(*code)
                                                                               : exit_code::kInstallStopped;
}

void RemoveOriginal(UninstallServices& s, const UninstallCommand& command) {
  s.proof.WaitForProcessHandle(command.originalHandle, kOriginalWaitMs);
  const std::string folder = ExtractFileDir(command.original);
  if (!DeleteWithPatience(s, command.original)) {
    RemoveAtRestart(s, command.original);
    RemoveAtRestart(s, folder);
    return;
  }
  s.log.Write({"Removed: ", command.original});
  if (s.files.RemoveDirectory(folder))
    s.log.Write({"Removed: ", folder});
  else if (IsEmptyFolder(s, folder))
    RemoveAtRestart(s, folder);  // empty, but held open a moment longer
  else
    s.log.Write({"Kept (not empty): ", folder});
}

}  // namespace qz
