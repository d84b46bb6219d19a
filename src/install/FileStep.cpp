#include "install/FileStep.h"

#include <algorithm>
#include <cmath>

#include "model/ControlIds.h"
#include "install/InstallRun.h"
#include "run/ActionFields.h"
#include "run/PathHelpers.h"
#include "run/RunContext.h"
#include "install/ServerFiles.h"
#include "install/VersionCompare.h"
#include "package/WorkFolder.h"
#include "package/CabReader.h"
#include "package/FieldList.h"
#include "platform/NumberText.h"
#include "package/PackageFormat.h"
#include "package/PathText.h"
#include "package/SetupSections.h"

namespace qz {

namespace {

constexpr std::uint32_t kBlock = package_format::kCopyBlock;
// The program file is read block by block (the progress bar and the cancel
// check go per block), but the blocks reach the scratch cabinet in writes of
// this size: every write is a call into the system, and a package of
// 100 MB would otherwise take 50,000 of them.
constexpr std::size_t kScratchWrite = 32 * kBlock;
constexpr const char* kCorrupted = "The setup file is corrupted.";
// Where a packaged file is unpacked to be compared with the installed one:
// a folder of its own, so that it can meet none of the work folder's files.
constexpr const char* kCompareFolder = "QZCOMPARE";

std::string Trimmed(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

bool IsPathDelimiter(char c) { return c == '\\' || c == '/'; }

std::string UpperExtension(const std::string& path) {
  const std::string name = ExtractFileName(path);
  const std::size_t dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  for (char& c : extension)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return extension;
}

// A folder made for one comparison and removed with all it holds when the
// comparison is over, on every way out.
class CompareFolder {
 public:
  CompareFolder(IFileSystem& files, std::string path) : files_(files), path_(std::move(path)) {}
  ~CompareFolder() { RemoveFolderTree(files_, path_); }
  CompareFolder(const CompareFolder&) = delete;
  CompareFolder& operator=(const CompareFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  IFileSystem& files_;
  std::string path_;
};

// Releases a reader at the end of its line; a failing release changes
// nothing for the installation.
class LineReader {
 public:
  explicit LineReader(Platform& platform) : reader_(platform.files, platform.cabinets, platform.shell, platform.system) {}
  ~LineReader() {
    try {
      reader_.Release();
    } catch (const Error&) {
    }
  }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  TSTCabReader& operator*() { return reader_; }

 private:
  TSTCabReader reader_;
};

}  // namespace

std::int64_t RoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double rest = value - floor;
  const std::int64_t lower = static_cast<std::int64_t>(floor);
  if (rest < 0.5) return lower;
  if (rest > 0.5) return lower + 1;
  return lower % 2 == 0 ? lower : lower + 1;
}

int CopyProgress(std::int32_t index, std::int32_t count, std::int64_t copied, std::int32_t size) {
  const double n = count;
  const std::int64_t start = RoundHalfEven(index * 100.0 / n);
  const std::int64_t share = RoundHalfEven(100.0 / n);
  return static_cast<int>(start + RoundHalfEven(static_cast<double>(copied) * static_cast<double>(share) /
                                                (static_cast<double>(size) + 1.0)));
}

FileStep::FileStep(const RunContext& run, std::string workFolder, Rollback& rollback)
    : run_(run), workFolder_(std::move(workFolder)), rollback_(rollback), scratch_(JoinPath({workFolder_, package_format::kPayloadCabinet})),
      scratchBuffer_(kScratchWrite) {}

FileStep::~FileStep() { CloseFiles(); }

void FileStep::OpenProgramFile() {
  IFileSystem& files = run_.platform.files;
  program_ = files.Open(run_.platform.process.ProgramPath(),
                        OpenMode{file_access::kRead, file_share::kRead | file_share::kWrite,
                                 file_disposition::kOpenExisting, file_attr::kNormal});
  if (program_ == kInvalidFile) StopWithScratchMessage();
  programLength_ = files.Size(program_);
  if (programLength_ < 0) StopWithScratchMessage();
}

void FileStep::CloseFiles() {
  IFileSystem& files = run_.platform.files;
  if (program_ != kInvalidFile) files.Close(program_);
  program_ = kInvalidFile;
  if (scratchFile_ != kInvalidFile) {
    run_.platform.cabinets.LendFile(std::string(), kInvalidFile);
    files.Close(scratchFile_);
  }
  scratchFile_ = kInvalidFile;
}

FileHandle FileStep::RewindScratch() {
  IFileSystem& files = run_.platform.files;
  if (scratchFile_ == kInvalidFile) {
    // Written here, read by the cabinet library through the same handle.
    scratchFile_ = files.Open(scratch_, OpenMode{file_access::kRead | file_access::kWrite, file_share::kRead,
                                                 file_disposition::kCreateAlways,
                                                 file_attr::kNormal | file_attr::kFlagSequentialScan});
    if (scratchFile_ == kInvalidFile) StopWithScratchMessage();
    scratchLength_ = 0;
    scratchFullPath_ = files.FullPath(scratch_);
  } else if (files.Seek(scratchFile_, 0, SeekOrigin::Begin) != 0) {
    StopWithScratchMessage();
  }
  return scratchFile_;
}

void FileStep::LendScratch() {
  // Lent anew for every extraction: a library that kept the handle after
  // a failure would otherwise leave every later open meeting the writer.
  run_.platform.cabinets.LendFile(scratchFullPath_, scratchFile_);
}

void FileStep::Install(std::int32_t index, std::int32_t count) {
  const std::string value = run_.config.ReadString(setup_section::kFiles, index);
  if (value.empty()) return;
  const Line line = ParseLine(value);
  run_.SetFileLine(ShortenDisplayPath(line.destination));

  IFileSystem& files = run_.platform.files;
  // A file that is replaced is not deleted here: the extraction renames it
  // aside, so that a fatal stop can put it back.
  const char* decision = "new";
  if (files.FileExists(line.destination)) {
    decision = "exists";
    if (line.mode == "Overwrite") {
      decision = "exists, replaced";
    } else if (line.mode == "Skip") {
      return Keep(line, "exists, kept");
    } else if (line.mode == "Ask") {
      if (run_.Show(run_.Message(12, line.destination), mb::kYesNo | mb::kIconQuestion) != mb::kIdYes)
        return Keep(line, "exists, kept (answer No)");
      decision = "exists, replaced (answer Yes)";
    }
  }
  if (!MakeFolders(line)) Stop();
  CopyCabinet(line, index, count);

  if (line.mode == "Overwrite only if newer" && files.FileExists(line.destination)) {
    if (!PackagedIsNewer(line)) return Keep(line, "exists, kept (the installed version is not older)");
    decision = "exists, replaced (the packaged version is newer)";
  }
  std::string failure;  // the last extraction's error, with the system's code and text
  const bool extracted = Extract(line, failure);
  if (extracted && line.remove) installedFiles_.push_back(line.destination);
  LogFile(line, decision, extracted ? "installed" : "NOT installed (extraction failed, passed over): " + failure);
  Advance(line);
}

void FileStep::LogFile(const Line& line, std::string_view decision, std::string_view result) {
  run_.platform.log.Write({"File ", line.destination, " [", line.mode, "]: ", decision, " -> ", result});
}

void FileStep::Keep(const Line& line, std::string_view decision) {
  LogFile(line, decision, "not copied");
  Advance(line);
}

FileStep::Line FileStep::ParseLine(const std::string& value) {
  const std::vector<std::string> fields = SplitFields(value, kFilesFieldSeparator);
  if (fields.size() < 4) StopCorrupted();
  const std::optional<std::int32_t> size = ParseInt32(Trimmed(fields[1]));
  // A size that is negative or reaches past the payload is a damaged package.
  const std::int64_t end = static_cast<std::int64_t>(run_.state.PayloadCursor) + (size ? *size : 0);
  if (!size || *size < 0 || run_.state.PayloadCursor < 0 ||
      end > programLength_ - package_format::kFieldWidth)
    StopCorrupted();
  return Line{run_.macros.Expand(fields[0]), *size, fields[2], fields[3] == "Yes"};
}

bool FileStep::MakeFolders(const Line& line) {
  IFileSystem& files = run_.platform.files;
  const std::string& path = line.destination;
  for (std::size_t at = 0; at < path.size(); ++at) {
    if (!IsPathDelimiter(path[at])) continue;
    const std::string folder = path.substr(0, at);
    const bool drive = folder.size() == 2 && folder[1] == ':';
    if (drive || files.DirectoryExists(folder)) continue;
    if (!files.CreateDirectory(folder)) {
      run_.Show(run_.Message(13, folder), mb::kOk | mb::kIconError);
      return false;
    }
    rollback_.FolderMade(folder);
    if (line.remove) createdFolders_.push_back(folder);
  }
  return true;
}

void FileStep::CopyCabinet(const Line& line, std::int32_t index, std::int32_t count) {
  IFileSystem& files = run_.platform.files;
  if (files.Seek(program_, run_.state.PayloadCursor, SeekOrigin::Begin) != run_.state.PayloadCursor)
    StopWithScratchMessage();
  const FileHandle scratch = RewindScratch();

  std::uint32_t pending = 0;  // bytes of the buffer not yet written
  const auto writePending = [&] {
    if (pending && files.Write(scratch, scratchBuffer_.data(), pending) != static_cast<std::int32_t>(pending))
      StopWithScratchMessage();
    pending = 0;
  };
  std::int64_t copied = 0;
  while (copied < line.size) {
    if (pending + kBlock > scratchBuffer_.size()) writePending();
    const std::uint32_t want = static_cast<std::uint32_t>(std::min<std::int64_t>(kBlock, line.size - copied));
    const std::int32_t got = files.Read(program_, scratchBuffer_.data() + pending, want);
    if (got < 0) StopWithScratchMessage();
    pending += static_cast<std::uint32_t>(got);
    copied += got;
    SetProgress(index, count, copied, line.size);
    run_.platform.pump.KeepAlive();
    if (run_.state.CancelRequested) Stop();
    if (static_cast<std::uint32_t>(got) < kBlock) break;
  }
  writePending();
  // The package was measured against the program file: a short copy is a
  // failed read.
  if (copied != line.size) StopWithScratchMessage();
  // Nothing of a longer cabinet before may stay behind this one.
  if (scratchLength_ > copied && !files.Truncate(scratch)) StopWithScratchMessage();
  scratchLength_ = copied;
  // Between the copy and the extraction the window is kept alive as during
  // the copy: a look into the queue per line would be a round trip to the
  // window system for every small file.
  run_.platform.pump.KeepAlive();
}

bool FileStep::PackagedIsNewer(const Line& line) {
  Platform& platform = run_.platform;
  CompareFolder folder(platform.files, JoinPath({workFolder_, kCompareFolder}));
  if (!platform.files.DirectoryExists(folder.Path()) && !platform.files.CreateDirectory(folder.Path()))
    StopWithScratchMessage();
  LineReader reader(platform);
  LendScratch();
  try {
    (*reader).Extract(scratch_, folder.Path(), 0);
  } catch (const Error&) {
    StopWithScratchMessage();
  }
  const std::string copy = JoinPath({folder.Path(), ExtractFileName(line.destination)});
  return IsFileNewer(platform.files, platform.versions, copy, line.destination);
}

bool FileStep::Extract(const Line& line, std::string& failure) {
  Platform& platform = run_.platform;
  LineReader reader(platform);
  for (;;) {
    platform.pump.KeepAlive();
    // A file in use that cannot be renamed aside fails like one that
    // cannot be written.
    if (rollback_.Prepare(line.destination)) {
      LendScratch();
      try {
        (*reader).Extract(scratch_, ExtractFilePath(line.destination), 0);
        rollback_.Written(line.destination);
        return true;
      } catch (const Error& e) {
        failure = e.what();
      }
      rollback_.Failed(line.destination);
    } else {
      failure = Concat({"the existing file could not be set aside: ",
                        SystemCause(platform.process, platform.files.LastError())});
    }
    const std::string extension = UpperExtension(line.destination);
    if (extension == ".DLL" || extension == ".OCX") {
      UnregisterServerFile(platform, line.destination);
      platform.pump.Sleep(300);
      platform.pump.ProcessMessages();
    }
    const int answer = run_.Show(run_.Message(14, line.destination),
                                 mb::kAbortRetryIgnore | mb::kIconError | mb::kDefaultButton2);
    if (answer == mb::kIdRetry) continue;
    if (answer == mb::kIdIgnore) {
      run_.state.InstallErrors = true;
      return false;
    }
    Stop();
  }
}

void FileStep::Advance(const Line& line) { run_.state.PayloadCursor += line.size; }

void FileStep::SetProgress(std::int32_t index, std::int32_t count, std::int64_t copied, std::int32_t size) {
  const int position = CopyProgress(index, count, copied, size);
  if (position == position_) return;  // each change costs the window a repaint
  position_ = position;
  run_.controls.C(kIdProgressBar1).SetPosition(position);
}

void FileStep::StopCorrupted() {
  // No caption of the program's own: the system's, in the system's language.
  run_.platform.dialogs.MessageBox(run_.Owner(), kCorrupted, "", mb::kOk | mb::kIconError);
  Stop();
}

void FileStep::StopWithScratchMessage() {
  run_.Show(FormatMessage(kFileNotWrittenMessage, scratch_), mb::kOk | mb::kIconError);
  Stop();
}

void FileStep::Stop() {
  CloseFiles();
  throw EInstallStopped("the installation stopped");
}

}  // namespace qz
