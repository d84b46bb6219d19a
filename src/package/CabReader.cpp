#include "package/CabReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "package/PathText.h"
#include "platform/FdiOpenFlags.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "platform/System.h"

namespace qz {

ESTCabinet::~ESTCabinet() = default;

namespace {

// The system's code for a file name it cannot accept.
constexpr std::uint32_t kErrorInvalidName = 123;
constexpr std::uint16_t kKeptAttributes = 0x27;  // read-only, hidden, system, archive
// Open flags for an extracted file: binary, create, sequential, write only.
constexpr int kDestinationOflag = fdi_oflag::kBinary | fdi_oflag::kCreate | fdi_oflag::kSequential |
                                  fdi_oflag::kWriteOnly;

// At least four upper-case hexadecimal digits.
std::string Hex4(std::int32_t value) {
  auto bits = static_cast<std::uint32_t>(value);
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[bits & 0xF]);
    bits >>= 4;
  } while (bits);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return digits;
}

std::string Str(const char* text) { return text ? std::string(text) : std::string(); }

// The library's text as a view; a null one is empty.
std::string_view View(const char* text) { return text ? std::string_view(text) : std::string_view(); }


}  // namespace

std::string FdiErrorText(std::int32_t code) {
  static const char* const kTexts[] = {
      "No error",
      "Cabinet not found",
      "Cabinet file does not have the correct format",
      "Cabinet file has an unknown version number",
      "Cabinet file is corrupt",
      "Could not allocate enough memory",
      "Unknown compression type in a cabinet folder",
      "Failure decompressing data from a cabinet file",
      "Failure writing to target file",
      "Cabinets in a set do not have the same RESERVE sizes",
      "Cabinet returned on fdintNEXT_CABINET is incorrect",
      "FDI aborted",
  };
  return code >= 0 && code <= 11 ? kTexts[code] : "FDI error";
}

std::string FciErrorText(std::int32_t code) {
  static const char* const kTexts[] = {
      "No error",
      "Failure opening file to be stored in cabinet",
      "Failure reading file to be stored in cabinet",
      "Out of memory in FCI",
      "Could not create a temporary file",
      "Unknown compression type",
      "Could not create cabinet file",
      "Client requested abort",
      "Failure compressing data",
  };
  return code >= 0 && code <= 8 ? kTexts[code] : "FCI error";
}

std::string ESTCabinet::BuildMessage(std::int32_t errorCode, std::int32_t errorType, bool errorFlag,
                                     bool compression, const std::string& systemText) {
  if (!errorFlag) return compression ? "FCI error" : "FDI error";
  std::string text = compression ? FciErrorText(errorCode) : FdiErrorText(errorCode);
  text.append(" [0x").append(Hex4(errorCode)).append("]");
  if (errorType != 0) text.append(".\r\n").append(systemText).append(" [0x").append(Hex4(errorType)).append("].");
  return text;
}

ESTCabinet::ESTCabinet(std::int32_t errorCode, std::int32_t errorType, bool errorFlag, bool compression,
                       const std::string& systemText)
    : Error(BuildMessage(errorCode, errorType, errorFlag, compression, systemText)),
      errorCode_(errorCode),
      errorType_(errorType),
      errorFlag_(errorFlag),
      compression_(compression) {}

bool IsSafeEntryName(const std::string& name) {
  if (name.empty() || name.front() == '\\' || name.front() == '/') return false;
  if (name.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("\\/", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

TSTCabReader::TSTCabReader(IFileSystem& files, ICabinetLibrary& library, IShell& shell, ISystem& system)
    : files_(files), library_(library), shell_(shell), system_(system) {}

TSTCabReader::~TSTCabReader() {
  if (context_) library_.Destroy(context_);
}

void TSTCabReader::Release() {
  if (!context_) return;
  FdiContext context = context_;
  context_ = nullptr;
  if (!library_.Destroy(context)) RaiseCabinetError();
}

FdiContext TSTCabReader::Context() {
  if (!context_) {
    errors_ = FdiErrorRecord{};
    context_ = library_.Create(errors_);
    if (!context_) RaiseCabinetError();
  }
  return context_;
}

void TSTCabReader::RaiseCabinetError() {
  const auto osError = static_cast<std::int32_t>(library_.LastOsError());
  const bool flag = errors_.flag != 0;
  throw ESTCabinet(errors_.code, osError, flag, false,
                   flag && osError != 0 ? library_.SystemErrorText(static_cast<std::uint32_t>(osError))
                                        : std::string());
}

void TSTCabReader::Extract(const std::string& cabinetPath, const std::string& destinationFolder, int flags) {
  cabinetFileName_ = files_.FullPath(cabinetPath);
  destinationPath_ = IncludeTrailingBackslash(destinationFolder);
  openSourceNames_.clear();
  openDestinationNames_.clear();
  openOverExisting_.clear();
  folderMade_.clear();

  // A set whose cabinets name each other in a ring would never end: each
  // cabinet is passed over once.
  std::vector<std::string> passed;
  std::string current = cabinetFileName_;
  while (!current.empty() && !ContainsFileName(passed, current)) {
    passed.push_back(current);
    nextCabinetName_.clear();
    continuationCabinet_.clear();
    continuationFlag_ = false;
    FdiContext context = Context();
    // A failure before the first notification must not report the error
    // of an earlier pass.
    library_.SetLastOsError(0);
    if (!library_.Copy(context, ExtractFileName(current), ExtractFilePath(current), *this, this))
      RaiseCabinetError();
    if (continuationFlag_)
      current = continuationCabinet_;
    else
      current = SameFileName(nextCabinetName_, current) ? std::string() : nextCabinetName_;
    if ((flags & kExtractSingleCabinet) || current.empty() || !files_.FileExists(current)) current.clear();
  }
}

// File names compare as Windows compares them: without regard to case, as
// the user's code page upper-cases letters.
bool TSTCabReader::SameFileName(std::string_view a, std::string_view b) const {
  return a.size() == b.size() && system_.UpperCase(a) == system_.UpperCase(b);
}

bool TSTCabReader::ContainsFileName(const std::vector<std::string>& list, std::string_view name) const {
  for (const std::string& item : list)
    if (SameFileName(item, name)) return true;
  return false;
}

int TSTCabReader::FindOpenSource(std::string_view name) const {
  for (std::size_t i = 0; i < openSourceNames_.size(); ++i)
    if (SameFileName(openSourceNames_[i], name)) return static_cast<int>(i);
  return -1;
}

std::intptr_t TSTCabReader::Notify(FdiNotificationType type, FdiNotification& n) {
  library_.SetLastOsError(0);
  switch (type) {
    case fdintCABINET_INFO: return CabinetInfo(n);
    case fdintPARTIAL_FILE: return PartialFile(n);
    case fdintCOPY_FILE: return CopyFile(n);
    case fdintCLOSE_FILE_INFO: return CloseFileInfo(n);
    case fdintNEXT_CABINET: return NextCabinet(n);
    default: {
      std::intptr_t result = 0;
      if (OnUnrecognizedNotify) OnUnrecognizedNotify(*this, type, n, result);
      return result;
    }
  }
}

std::intptr_t TSTCabReader::CabinetInfo(FdiNotification& n) {
  const std::string next = Str(n.psz1);
  nextCabinetName_ = next.empty() ? std::string() : JoinPath({View(n.psz3), next});
  bool abort = false;
  if (OnCabinetInfo) OnCabinetInfo(*this, next, Str(n.psz2), Str(n.psz3), n.setID, n.iCabinet, abort);
  return abort ? -1 : 0;
}

std::intptr_t TSTCabReader::PartialFile(FdiNotification& n) {
  const int at = FindOpenSource(View(n.psz1));
  const std::string destination = at >= 0 ? openDestinationNames_[at] : std::string();
  bool abort = false;
  if (OnCopyPartialFile) OnCopyPartialFile(*this, Str(n.psz1), Str(n.psz2), Str(n.psz3), destination, abort);
  return abort ? -1 : 0;
}

std::intptr_t TSTCabReader::CopyFile(FdiNotification& n) {
  const std::string source = Str(n.psz1);
  // Nothing is written outside the destination folder.
  if (!IsSafeEntryName(source)) {
    library_.SetLastOsError(kErrorInvalidName);
    return -1;
  }
  std::string destination = JoinPath({destinationPath_, source});
  bool abort = false;
  if (OnCopyFile) OnCopyFile(*this, source, n.cb, n.date, n.time, n.attribs, n.iFolder, destination, abort);
  if (abort) return -1;
  if (destination.empty()) return 0;

  // The entries of a cabinet mostly share their folders: one made (or
  // found) for the entry before is not looked for again.
  if (const std::string folder = ExtractFileDir(destination); folder != folderMade_)
    folderMade_ = ForceDirectories(files_, folder) ? folder : std::string();
  const auto attributes = files_.GetAttributes(destination);
  if (attributes && !(*attributes & file_attr::kDirectory) && (*attributes & file_attr::kReadOnly)) {
    if (Options & croDontOverwriteReadOnlyFiles) return 0;
    files_.SetAttributes(destination, *attributes & ~file_attr::kReadOnly);
  }
  // The file is opened without discarding what it held, so it is cut to
  // the extracted length when it is closed.
  const FileHandle file = files_.Open(destination, MapFdiOpenFlags(kDestinationOflag));
  if (file == kInvalidFile) {
    library_.SetLastOsError(files_.LastError());
    return -1;
  }
  openSourceNames_.push_back(source);
  openDestinationNames_.push_back(destination);
  if (attributes) openOverExisting_.push_back(file);
  return file;
}

std::intptr_t TSTCabReader::CloseFileInfo(FdiNotification& n) {
  // Whatever an existing file held beyond the extracted data goes; a file
  // the reader created holds nothing more, and cutting it would cost the
  // system a call per file.
  const auto existing = std::find(openOverExisting_.begin(), openOverExisting_.end(), n.hf);
  const bool created = existing == openOverExisting_.end();
  if (!created) {
    files_.Truncate(n.hf);
    openOverExisting_.erase(existing);
  }
  const std::string source = Str(n.psz1);
  const int at = FindOpenSource(source);
  // The stored date and time go on through the handle that wrote the file,
  // after its last change and before it is closed: a file opened again for
  // them would cost the system several calls per file.
  if (at >= 0)
    if (auto stamp = files_.LocalDosTimeToFileTime(n.date, n.time)) files_.SetTimes(n.hf, *stamp, *stamp);
  files_.Close(n.hf);
  std::string destination;
  if (at >= 0) {
    destination = openDestinationNames_[at];
    openSourceNames_.erase(openSourceNames_.begin() + at);
    openDestinationNames_.erase(openDestinationNames_.begin() + at);
    ApplyAttributes(destination, n.attribs, created);
  }
  bool execute = (n.cb & 1) != 0;
  bool abort = false;
  if (OnCloseFile) OnCloseFile(*this, source, n.date, n.time, n.attribs, n.iFolder, execute, destination, abort);
  if (abort) return -1;
  if (execute && (Options & croExecuteOnExtract) && !destination.empty()) shell_.OpenFile(destination);
  return 1;
}

std::intptr_t TSTCabReader::NextCabinet(FdiNotification& n) {
  std::intptr_t result;
  if (OnNextCabinet) {
    std::string cabPath = Str(n.psz3);
    bool abort = false;
    OnNextCabinet(*this, Str(n.psz1), Str(n.psz2), cabPath, n.fdie, abort);
    // The library's buffer holds the path and its terminating NUL; a path
    // that does not fit is refused rather than cut into another one.
    const std::string path = IncludeTrailingBackslash(cabPath);
    if (abort || path.size() >= kFdiNextCabinetPathSize) {
      result = -1;
    } else {
      if (n.psz3) std::memcpy(n.psz3, path.c_str(), path.size() + 1);
      result = 0;
    }
  } else {
    result = n.fdie != 0 ? -1 : 0;
  }
  continuationCabinet_ = JoinPath({View(n.psz3), View(n.psz1)});
  continuationFlag_ = true;
  return result;
}

void TSTCabReader::ApplyAttributes(const std::string& path, std::uint16_t attributes, bool created) {
  const std::uint32_t wanted = attributes & kKeptAttributes;
  // A new file has the archive attribute alone, which most stored files
  // ask for: the change is made only where it changes something, and a file
  // the reader created is not even asked. (No attribute at all reads back
  // as "normal".)
  if (created && wanted == file_attr::kArchive) return;
  const std::optional<std::uint32_t> current = files_.GetAttributes(path);
  if (current && *current == (wanted ? wanted : file_attr::kNormal)) return;
  files_.SetAttributes(path, wanted);
}

}  // namespace qz
