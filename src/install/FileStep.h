#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "install/Rollback.h"
#include "run/RunContext.h"

namespace qz {

// The file phase of the install run: each [Files] line's payload cabinet is
// copied out of the program file into the work folder's scratch cabinet and
// extracted to its destination with the line's overwrite mode. Failures
// that leave no sound way on end in the fatal stop: the message, then
// EInstallStopped, leaving every file closed. Every folder and file it
// makes or replaces is told to the rollback.
class FileStep {
 public:
  FileStep(const RunContext& run, std::string workFolder, Rollback& rollback);
  ~FileStep();
  FileStep(const FileStep&) = delete;
  FileStep& operator=(const FileStep&) = delete;

  void OpenProgramFile();
  // Line number `line` of `count`.
  void Install(std::int32_t line, std::int32_t count);
  // Closes the program file and the scratch cabinet.
  void CloseFiles();

  // Folders made and files installed for lines marked for removal, in order.
  const std::vector<std::string>& CreatedFolders() const { return createdFolders_; }
  const std::vector<std::string>& InstalledFiles() const { return installedFiles_; }

 private:
  struct Line {
    std::string destination;
    std::int32_t size = 0;
    std::string mode;
    bool remove = false;
  };

  Line ParseLine(const std::string& value);
  bool MakeFolders(const Line& line);
  void CopyCabinet(const Line& line, std::int32_t index, std::int32_t count);
  // The scratch cabinet at its start, opened on first use.
  FileHandle RewindScratch();
  void LendScratch();
  bool PackagedIsNewer(const Line& line);
  bool Extract(const Line& line, std::string& failure);
  void Advance(const Line& line);
  // The line passed over with the installed file kept, and why.
  void Keep(const Line& line, std::string_view decision);
  void LogFile(const Line& line, std::string_view decision, std::string_view result);
  void SetProgress(std::int32_t index, std::int32_t count, std::int64_t copied, std::int32_t size);

  [[noreturn]] void StopCorrupted();
  [[noreturn]] void StopWithScratchMessage();
  [[noreturn]] void Stop();

  const RunContext& run_;
  std::string workFolder_;
  Rollback& rollback_;
  std::string scratch_;
  FileHandle program_ = kInvalidFile;
  // The scratch cabinet stays open from the first line to the last and is
  // lent to the cabinet library for reading; its length as last written.
  FileHandle scratchFile_ = kInvalidFile;
  std::int64_t scratchLength_ = 0;
  std::string scratchFullPath_;
  std::int64_t programLength_ = 0;
  std::vector<char> scratchBuffer_;  // blocks on their way to the scratch cabinet
  int position_ = -1;  // the progress bar's position as last set
  std::vector<std::string> createdFolders_;
  std::vector<std::string> installedFiles_;
};

// Rounds to the nearest integer, halves to the even neighbour.
std::int64_t RoundHalfEven(double value);

// The progress bar's position while line `index` of `count` is copied.
int CopyProgress(std::int32_t index, std::int32_t count, std::int64_t copied, std::int32_t size);

}  // namespace qz
