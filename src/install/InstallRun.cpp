#include "install/InstallRun.h"

#include <array>
#include <vector>

#include "actions/Associations.h"
#include "actions/Commands.h"
#include "actions/Environment.h"
#include "actions/IniValues.h"
#include "actions/Others.h"
#include "actions/RegistryValues.h"
#include "actions/Shortcuts.h"
#include "model/ControlIds.h"
#include "install/FileStep.h"
#include "install/FileCopy.h"
#include "install/RecordHeader.h"
#include "install/Rollback.h"
#include "run/RecordSeal.h"
#include "run/RunContext.h"
#include "platform/NumberText.h"
#include "package/PathText.h"
#include "package/PayloadLines.h"
#include "platform/ScopedFile.h"
#include "package/SetupSections.h"

namespace qz {

EInstallStopped::~EInstallStopped() = default;

namespace {

// Leading and trailing blanks and control characters, then one trailing "\".
std::string NormalisedFolder(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  std::string folder = text.substr(begin, end - begin);
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

// The entries of a run's list that the record's list section lacks, in
// their order.
void MergeIntoRecord(UninstallRecord& record, const char* section, const std::vector<std::string>& entries) {
  record.AppendRecordEntries(section, entries);
}

// The language's message for a registry value that cannot be written,
// and the key it names when the seal cannot be.
constexpr int kRegistryValueMessage = 18;
constexpr const char* kRecordSealKeyShown = "HKEY_LOCAL_MACHINE\\SOFTWARE\\qzsetup\\Records";

class InstallRun {
 public:
  explicit InstallRun(const InstallRunParts& parts)
      : parts_(parts),
        record_(parts.platform.profile, JoinPath({parts.workFolder, "uninstall.ini"})),
        run_{parts.platform, parts.macros, parts.config, parts.language, parts.state, parts.controls, record_},
        rollback_(parts.platform) {}

  void Perform() {
    Begin();
    OpenRecord();
    CopyFiles();
    RunActions();
    Finish();
    rollback_.Commit();
  }

  // After a fatal stop: everything this run changed is undone; what cannot
  // be is logged, and listed in one box unless the run is silent.
  void RollBack() {
    std::vector<std::string> left;
    try {
      left = rollback_.Undo(record_.Path(), RecordInInstallDir(), earlierEntries_);
    } catch (const Error& e) {
      parts_.platform.log.Write({"The rollback stopped: ", e.what()});
      left.push_back(e.what());
    }
    if (left.empty() || parts_.state.Silent) return;
    constexpr std::size_t kShown = 12;
    std::string text = "Setup could not undo all of the installation. These items are left:\r\n";
    for (std::size_t i = 0; i < left.size() && i < kShown; ++i) text += "\r\n" + left[i];
    if (left.size() > kShown)
      text += "\r\n... and " + DecimalText(static_cast<std::int32_t>(left.size() - kShown)) + " more";
    run_.Show(text, mb::kOk | mb::kIconWarning);
  }

 private:
  Control& C(int id) { return parts_.controls.C(id); }
  IMessagePump& Pump() { return parts_.platform.pump; }

  void Begin() {
    parts_.state.InstallErrors = false;
    parts_.state.CancelRequested = false;
    installDir_ = NormalisedFolder(C(kIdEdit1).Text());
    parts_.platform.log.Write({"Installing to ", installDir_});
    C(kIdEdit1).SetText(installDir_);
    C(kIdProgressBar1).SetPosition(0);
    run_.SetStatus(2);
  }

  std::string RecordInInstallDir() const { return JoinPath({installDir_, "Uninstall.ini"}); }

  // The record starts from the one an earlier installation left in the
  // folder, so that its entries are kept; but only when its seal proves
  // that setup wrote it as it stands: this run seals what it writes, and
  // entries that someone else added must not come out sealed. An earlier
  // record without a matching seal is logged and starts afresh.
  void OpenRecord() {
    Platform& p = parts_.platform;
    if (p.files.FileExists(RecordInInstallDir())) {
      const std::optional<std::string> earlier = ReadWholeFile(p.files, RecordInInstallDir());
      if (!earlier) {
        earlierRecordUnread_ = true;
      } else if (CheckRecordSeal(p.files, p.system, p.digest, p.registry, RecordInInstallDir(), *earlier) !=
                 SealState::Matches) {
        p.log.Write({"Earlier uninstall record without a matching seal: its entries are not kept"});
      } else if (!WriteWholeFile(p.files, record_.Path(), *earlier)) {
        earlierRecordUnread_ = true;
      } else {
        // Its entries stay whatever becomes of this run: a rollback undoes
        // only those after them.
        const InstallationRecord kept = ReadInstallationRecord(p.files, p.profile, record_.Path());
        for (std::size_t i = 0; i < kRecordListCount; ++i) earlierEntries_[i] = kept.lists[i].size();
      }
    }
    WriteRecordHeader(run_, installDir_);
    if (!run_.outcome.failure.empty()) run_.LogLine("Uninstall record", RecordInInstallDir());
  }

  // The record goes to the installation folder. An earlier record that could
  // not be read is not replaced (its entries would be lost with it), and a
  // record that cannot be written is reported: either way the uninstaller
  // will not know what this run made. The bytes written, for the seal.
  std::optional<std::string> CopyRecordBack() {
    IFileSystem& files = parts_.platform.files;
    std::optional<std::string> bytes = earlierRecordUnread_ ? std::nullopt : ReadWholeFile(files, record_.Path());
    if (bytes && WriteWholeFile(files, RecordInInstallDir(), *bytes)) return bytes;
    run_.FailWithText(FormatMessage(kFileNotWrittenMessage, RecordInInstallDir()),
                      earlierRecordUnread_ ? "the earlier record could not be read, and is kept"
                                           : run_.Cause("the record could not be written", files.LastError()));
    return std::nullopt;
  }

  // The seal of the record as this run wrote it: made from the bytes
  // written, not read back from the installation folder, which others may
  // be able to change in between. Written after the record's last write.
  void SealRecord(const std::string& bytes) {
    Platform& p = parts_.platform;
    if (!WriteRecordSeal(p.files, p.system, p.digest, p.registry, RecordInInstallDir(), bytes))
      run_.Fail(kRegistryValueMessage, kRecordSealKeyShown,
                run_.Cause("the record's seal could not be written", p.registry.LastError()));
    run_.LogLine("Uninstall record seal", RecordInInstallDir());
  }

  void CopyFiles() {
    FileStep step(run_, parts_.workFolder, rollback_);
    step.OpenProgramFile();
    const std::int32_t count = parts_.config.FilesCount();
    for (const std::int32_t line : FilesLines(parts_.config, count)) step.Install(line, count);
    step.CloseFiles();
    createdFolders_ = step.CreatedFolders();
    installedFiles_ = step.InstalledFiles();
    if (parts_.state.UninstallEnabled) record_.AppendRecordEntry("Files", RecordInInstallDir());
    Pump().ProcessMessages();
  }

  void EachLine(const char* section, void (*action)(const RunContext&, const std::string&)) {
    for (const ProfileEntry& entry : parts_.config.ReadSectionEntries(section)) {
      const std::string& line = entry.value;
      action(run_, line);
      run_.LogLine(section, line);
    }
  }

  void RunActions() {
    run_.SetStatus(3);
    EachLine(setup_section::kShortcuts, CreateShortcut);
    run_.SetFileLine("");

    run_.SetStatus(4);
    Control& keys = C(kIdListBox1);
    keys.ClearItems();
    for (const std::string& key : parts_.config.ReadSection(setup_section::kRegistry)) keys.AddItem(key);
    for (const std::string& key : keys.Items()) {
      const std::string line = parts_.config.ReadString(setup_section::kRegistry, key, "");
      WriteRegistryLine(run_, line);
      run_.LogLine(setup_section::kRegistry, line);
    }
    run_.SetFileLine("");

    run_.SetStatus(5);
    EachLine(setup_section::kIni, WriteIniLine);
    run_.SetFileLine("");

    run_.SetStatus(6);
    EachLine(setup_section::kExtensions, CreateAssociation);
    run_.SetFileLine("");

    run_.SetStatus(10);
    EachLine(setup_section::kEnvironments, ApplyEnvironmentLine);
    if (parts_.config.SectionExists(setup_section::kEnvironments)) BroadcastEnvironmentChange(run_);
    run_.SetFileLine("");

    run_.SetStatus(10);
    Pump().ProcessMessages();
    EachLine(setup_section::kOthers, ApplyOtherLine);
    run_.SetFileLine("");

    for (const std::string& key : parts_.config.ReadSection(setup_section::kCommands))
      if (!RunCommandLine(parts_.platform, parts_.macros, CommandStage::InstallRun,
                          parts_.config.ReadString(setup_section::kCommands, key, ""), &record_))
        parts_.state.InstallErrors = true;
  }

  void Finish() {
    if (C(kIdProgressBar1).Position() != 100) C(kIdProgressBar1).SetPosition(100);
    run_.SetStatus(10);
    Pump().ProcessMessages();
    MergeIntoRecord(record_, "Folders", createdFolders_);
    MergeIntoRecord(record_, "Files", installedFiles_);
    if (parts_.state.UninstallEnabled && parts_.config.ShowAddRemove()) {
      RegisterUninstallEntry(run_, installDir_);
      run_.LogLine("Add/Remove entry", installDir_);
    }
    if (parts_.state.UninstallEnabled) {
      const std::optional<std::string> written = CopyRecordBack();
      run_.LogLine("Uninstall record", RecordInInstallDir());
      if (written) SealRecord(*written);
    }
    Pump().ProcessMessages();
  }

  const InstallRunParts& parts_;
  UninstallRecord record_;
  RunContext run_;
  Rollback rollback_;
  std::array<std::size_t, kRecordListCount> earlierEntries_{};
  std::string installDir_;
  bool earlierRecordUnread_ = false;
  std::vector<std::string> createdFolders_;
  std::vector<std::string> installedFiles_;
};

}  // namespace

void RunInstall(const InstallRunParts& parts) {
  InstallRun run(parts);
  try {
    run.Perform();
  } catch (const EInstallStopped&) {
    run.RollBack();
    throw;
  } catch (const Error& e) {
    // A record that cannot be written, or another failure that no step
    // handles, ends the run like the failures that leave it without a sound
    // state: its message, then the fatal stop.
    parts.platform.dialogs.MessageBox(parts.platform.windows.FormHandle(), e.what(), "Setup", mb::kOk | mb::kIconError);
    run.RollBack();
    throw EInstallStopped(e.what());
  }
}

}  // namespace qz
