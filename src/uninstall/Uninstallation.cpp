#include "uninstall/Uninstallation.h"

#include "run/Launch.h"
#include "install/FileCopy.h"
#include "run/RecordSeal.h"
#include "platform/NumberText.h"
#include "package/PathText.h"
#include "platform/Error.h"
#include "platform/ScopedFile.h"
#include "sysinfo/SystemInfo.h"
#include "uninstall/CommandLine.h"
#include "undo/PathSafety.h"
#include "undo/Undo.h"
#include "uninstall/UninstallDialogs.h"

namespace qz {

namespace {

namespace rm = record_message;

// At most this many entries are named in the closing notice.
constexpr std::size_t kEntriesShown = 12;

class Uninstallation {
 public:
  Uninstallation(UninstallServices& services, const std::string& originalProgram, std::uint32_t originalId,
                 bool silent, const LogRequest& log, std::uint32_t originalHandle)
      : s_(services),
        log_(log),
        original_(originalProgram),
        originalId_(originalId),
        originalHandle_(originalHandle),
        dialogs_(services.dialogs, silent),
        removal_(services.files, services.system, services.log, originalProgram) {
    ReadRecord(JoinPath({ExtractFileDir(originalProgram), kRecordName}));
  }

  int Run() {
    dialogs_.SetCaption(record_.Message(rm::kTitle));
    s_.log.Write({"Record: ", record_.path, record_.state == InstallationRecord::State::Read ? "" : " (not readable)"});
    if (record_.state != InstallationRecord::State::Read) {
      dialogs_.Tell(NoRecordText(), mb::kIconError);
      return exit_code::kEndedBeforeInstall;
    }
    trust_.sealed = seal_ == SealState::Matches;
    s_.log.Write({"Record seal: ", trust_.sealed ? "matches" : UntrustedReason()});
    if (record_.admin && !IsAdmin(s_.system, s_.security)) {
      dialogs_.Tell(record_.Message(rm::kAdminNeeded), mb::kIconError);
      return exit_code::kEndedBeforeInstall;
    }
    if (dialogs_.Ask(record_.Message(rm::kConfirm), mb::kYesNo | mb::kIconQuestion, mb::kIdYes) != mb::kIdYes)
      return exit_code::kEndedBeforeInstall;
    if (!ApplicationClosed()) return exit_code::kEndedBeforeInstall;

    bool stopped = false;
    try {
      const ProtectedFolders folders(s_.files, s_.system, s_.registry);
      if (!trust_.sealed) trust_.folder = InstallationFolder(folders);
      const UndoContext undo{UndoServicesOf(s_), record_, folders, removal_, passedOver_, trust_};
      RunRecordedCommands(undo, RecordList::ExecBeforeUninstall);
      UndoInstallation(undo);
      RunRecordedCommands(undo, RecordList::ExecAfterUninstall);
      // The seal goes with its record: the same bytes put back later are
      // no longer sealed.
      if (!s_.files.FileExists(record_.path)) {
        DeleteRecordSeal(s_.files, s_.system, s_.registry, record_.path);
        s_.log.Write({"Removed the record's seal"});
      }
    } catch (const Error& e) {
      s_.log.Write({"Stopped: ", e.what()});
      passedOver_.push_back(e.what());
      stopped = true;
    }
    const std::size_t logged = passedOver_.size();
    HandOverLeftovers();
    for (std::size_t i = logged; i < passedOver_.size(); ++i) s_.log.Write({"Passed over: ", passedOver_[i]});
    Conclude(stopped);
    if (stopped) return exit_code::kInstallStopped;
    return passedOver_.empty() && trust_.sealed ? exit_code::kCompleted : exit_code::kCompletedWithErrors;
  }

 private:
  // The record is read whole while a handle keeps others from changing it,
  // so that the bytes held against the seal are the ones carried out.
  void ReadRecord(const std::string& path) {
    const ScopedFile lock(s_.files, path,
                          OpenMode{file_access::kRead, file_share::kRead, file_disposition::kOpenExisting,
                                   file_attr::kNormal});
    const std::optional<std::string> bytes = lock.IsOpen() ? ReadOpenFile(s_.files, lock.Handle()) : std::nullopt;
    record_ = ReadInstallationRecord(s_.files, s_.profile, path);
    seal_ = bytes ? CheckRecordSeal(s_.files, s_.system, s_.digest, s_.registry, path, *bytes) : SealState::Differs;
  }

  std::string UntrustedReason() const {
    return seal_ == SealState::Missing ? "missing (written before the seal, or not by setup)"
                                       : "does not match (changed after installation)";
  }

  // An unsealed record's installation folder, whose files and folders are
  // still removed: the folder it names must be the one that holds it, and
  // no protected folder. Empty when it is not.
  std::string InstallationFolder(const ProtectedFolders& folders) const {
    const std::string folder = CanonicalPath(s_.files, s_.system, record_.installDir);
    if (!IsPlainFullPath(record_.installDir) || folders.RefusesFolder(record_.installDir) ||
        folder != CanonicalPath(s_.files, s_.system, ExtractFileDir(record_.path))) {
      s_.log.Write({"The record's installation folder is not the folder that holds it: nothing is removed"});
      return {};
    }
    return folder;
  }

  std::string UntrustedText() const {
    std::string text = "The uninstall information " + record_.path + " ";
    text += seal_ == SealState::Missing ? "does not carry the seal that setup gives it: it was written by an "
                                          "earlier version of setup, or not by setup."
                                        : "was changed after the installation.";
    text += trust_.folder.empty() ? "\r\n\r\nIt cannot be trusted, so nothing was removed or changed."
                                  : "\r\n\r\nIt cannot be trusted, so only the files and folders inside the installation "
                                    "folder were removed; nothing else was changed.";
    return text;
  }

  std::string NoRecordText() const {
    const char* what = record_.state == InstallationRecord::State::Missing ? "is missing" : "is damaged";
    return "The uninstall information " + record_.path + " " + what + ".\r\n\r\nNothing was removed.";
  }

  // The application must not run while it is removed: the user closes it
  // and tries again, or cancels (a silent run cannot ask and ends).
  bool ApplicationClosed() {
    if (record_.mainExecutable.empty()) return true;
    while (IsProcessRunning(s_.system, s_.processes, record_.mainExecutable)) {
      if (dialogs_.Ask(record_.Message(rm::kCloseApplication), mb::kOkCancel | mb::kIconWarning, mb::kIdCancel) !=
          mb::kIdOk)
        return false;
    }
    return true;
  }

  // The original program, and the folders that hold nothing else, go when
  // the original has ended: the helper (this program once more, handed the
  // handle to the original) removes the original and its folder; folders
  // above that held only it go at the next start of Windows. Without a
  // helper all of them go then.
  void HandOverLeftovers() {
    if (removal_.Later().empty()) return;
    UninstallCommand helper;
    helper.role = UninstallCommand::Role::Helper;
    helper.original = original_;
    helper.originalId = originalId_;
    helper.originalHandle = originalHandle_;
    helper.log = log_;
    const std::string self = s_.process.ProgramPath();
    if (s_.proof.StartInheriting(UninstallCommandLine(self, helper), s_.process.TempFolder(), show_window::kHide,
                                   false)) {
      const std::string program = CanonicalPath(s_.files, s_.system, original_);
      for (const std::string& path : removal_.Later()) {
        const std::string canonical = CanonicalPath(s_.files, s_.system, path);
        if (canonical != program && canonical != ExtractFileDir(program) && s_.files.DeleteAtRestart(path))
          s_.log.Write({"Removed at the next start of Windows: ", path});
      }
      return;
    }
    if (!removal_.LaterAtRestart()) passedOver_.push_back(original_);
  }

  void Conclude(bool stopped) {
    if (!trust_.sealed && !stopped) {
      dialogs_.Tell(passedOver_.empty() ? UntrustedText() : UntrustedText() + "\r\n\r\n" + PassedOverText(false),
                    mb::kIconWarning);
    } else if (passedOver_.empty()) {
      dialogs_.Tell(record_.Message(rm::kRemoved), mb::kIconInformation);
    } else {
      dialogs_.Tell(PassedOverText(stopped), mb::kIconWarning);
    }
    // The page to visit is opened by the shell: from an unsealed record it
    // could name any program.
    if (trust_.sealed && !record_.uninstallUrl.empty() &&
        dialogs_.Ask(record_.Message(rm::kVisitPage), mb::kYesNo | mb::kIconQuestion, mb::kIdNo) == mb::kIdYes)
      s_.shell.Execute(nullptr, "open", record_.uninstallUrl, "", "", show_window::kNormal);
    if ((removal_.RestartNeeded() || record_.restart) &&
        dialogs_.Ask(record_.Message(rm::kRestart), mb::kYesNo | mb::kIconQuestion, mb::kIdNo) == mb::kIdYes) {
      // The helper would not outlive the restart.
      removal_.LaterAtRestart();
      RestartWindows(s_.system);
    }
  }

  std::string PassedOverText(bool stopped) const {
    std::string text = stopped              ? "The uninstallation stopped before its end:"
                       : trust_.sealed ? "These items could not be removed:"
                                       : "These items were passed over:";
    text += "\r\n";
    for (std::size_t i = 0; i < passedOver_.size() && i < kEntriesShown; ++i) text += "\r\n" + passedOver_[i];
    if (passedOver_.size() > kEntriesShown)
      text += "\r\n... and " + DecimalText(static_cast<std::int32_t>(passedOver_.size() - kEntriesShown)) + " more";
    return text;
  }

  UninstallServices& s_;
  LogRequest log_;
  std::string original_;
  std::uint32_t originalId_;
  std::uint32_t originalHandle_;
  UninstallDialogs dialogs_;
  FileRemoval removal_;
  InstallationRecord record_;
  SealState seal_ = SealState::Missing;
  RecordTrust trust_;
  std::vector<std::string> passedOver_;
};

}  // namespace

int Uninstall(UninstallServices& services, const std::string& originalProgram, std::uint32_t originalId, bool silent,
              const LogRequest& log, std::uint32_t originalHandle) {
  return Uninstallation(services, originalProgram, originalId, silent, log, originalHandle).Run();
}

}  // namespace qz
