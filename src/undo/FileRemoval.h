#pragma once
#include <string>
#include <vector>

namespace qz {

class IFileSystem;
class ILog;
class ISystem;

// Removes the files and folders of an installation. A file that cannot go
// now (in use) is marked for deletion at the next start of Windows; the
// original program, which waits for this process, is left for the helper
// that removes it once the original has ended; a folder goes only when it
// is empty, or when nothing is left in it but what goes later.
class FileRemoval {
 public:
  enum class Outcome {
    Removed,    // gone now
    Absent,     // there was nothing to remove
    Later,      // the helper removes it when the original has ended
    AtRestart,  // marked for deletion at the next start of Windows
    Kept,       // a folder that holds other files
    Failed,     // neither removed nor marked
  };

  // originalProgram: the running original's file (empty when there is none).
  // Each outcome but a failure is written to the log (the caller tells
  // the failures).
  FileRemoval(IFileSystem& files, ISystem& system, ILog& log, const std::string& originalProgram);

  Outcome RemoveFile(const std::string& path);
  Outcome RemoveFolder(const std::string& path);
  // Removes the folder with everything in it (read-only files too; links
  // are removed, never followed). Each path that neither goes nor is marked
  // is added to `failed`.
  void RemoveTree(const std::string& folder, std::vector<std::string>& failed);

  // Whether something waits for the next start of Windows.
  bool RestartNeeded() const { return restartNeeded_; }
  // What the helper removes, in order: files, then the folders they held.
  const std::vector<std::string>& Later() const { return later_; }
  // Marks what was left for the helper for deletion at the next start of
  // Windows instead (when no helper can do it); false when one cannot be.
  bool LaterAtRestart();

 private:
  std::string Canonical(const std::string& path) const;
  bool IsPending(const std::string& canonical, bool& later) const;
  Outcome MarkForRestart(const std::string& path);
  Outcome Logged(Outcome outcome, const char* kind, const std::string& path);

  IFileSystem& files_;
  ISystem& system_;
  ILog& log_;
  std::string original_;  // canonical
  std::vector<std::string> later_;
  std::vector<std::string> laterCanonical_;
  std::vector<std::string> atRestartCanonical_;
  bool restartNeeded_ = false;
};

}  // namespace qz
