#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "undo/Record.h"

namespace qz {

// What the install run has changed so far, kept so that its fatal stop can
// put the machine back as it was. The file phase tells it every folder and
// file it makes, whatever the line's removal mark; a file it replaces is
// first renamed aside in its own folder (cheap, and on the same volume)
// and dropped only when the run has completed. The actions are undone from
// the entries the run added to its record, by the uninstaller's own steps.
class Rollback {
 public:
  explicit Rollback(Platform& platform);

  void FolderMade(const std::string& folder);
  // Before a file is written to `path`: a file there is renamed aside.
  // False when it cannot be (in use, or read-only): then nothing may be
  // written there.
  bool Prepare(const std::string& path);
  // The file was written to `path` after Prepare.
  void Written(const std::string& path);
  // Writing after Prepare failed: what the attempt left at `path` goes and
  // the file renamed aside comes back.
  void Failed(const std::string& path);

  // The run completed: the earlier files kept aside are dropped.
  void Commit();

  // Undoes everything, the newest first: the actions from the entries of
  // the work record `recordPath` past the first `earlier` of each list (the
  // entries of the earlier installation's record, which stay), the
  // replaced files put back, the files and folders made removed.
  // `installedRecord` is the record's place in the installation folder,
  // which the run never wrote. Returns what could not be restored.
  std::vector<std::string> Undo(const std::string& recordPath, const std::string& installedRecord,
                                const std::array<std::size_t, kRecordListCount>& earlier);

 private:
  struct Change {
    enum class Kind { Folder, File, Replaced } kind;
    std::string path;
    std::string aside;  // Replaced: where the earlier file waits
  };
  std::string RenameAside(const std::string& path);
  bool PutBack(const Change& change);

  Platform& platform_;
  std::vector<Change> changes_;
  std::string pendingAside_;  // of the write between Prepare and Written/Failed
  std::uint32_t random_;
};

}  // namespace qz
