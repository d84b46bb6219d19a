#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CabinetLibrary.h"
#include "platform/Error.h"

namespace qz {

class IFileSystem;
class IShell;
class ISystem;

// A decompression failure, with the library's error record.
class ESTCabinet : public Error {
 public:
  // systemText: the system's message for errorType (used when errorFlag
  // is set and errorType is not 0).
  ESTCabinet(std::int32_t errorCode, std::int32_t errorType, bool errorFlag, bool compression,
             const std::string& systemText);
  ~ESTCabinet() override;
  std::int32_t ErrorCode() const { return errorCode_; }
  std::int32_t ErrorType() const { return errorType_; }
  bool ErrorFlag() const { return errorFlag_; }
  bool Compression() const { return compression_; }

  static std::string BuildMessage(std::int32_t errorCode, std::int32_t errorType, bool errorFlag,
                                  bool compression, const std::string& systemText);

 private:
  std::int32_t errorCode_;
  std::int32_t errorType_;
  bool errorFlag_;
  bool compression_;
};

enum TSTCabReaderOption : unsigned {
  croExecuteOnExtract = 1u << 0,
  croDontOverwriteReadOnlyFiles = 1u << 1,
};
using TSTCabReaderOptions = unsigned;

// Extraction flag: only the named cabinet, not the following ones of a set.
inline constexpr int kExtractSingleCabinet = 1;

// Extracts every file of a cabinet (and of the cabinets that follow it in
// a set) into a folder, through the system's decompression library.
class TSTCabReader : private IFdiNotifySink {
 public:
  TSTCabReader(IFileSystem& files, ICabinetLibrary& library, IShell& shell, ISystem& system);
  ~TSTCabReader() override;
  TSTCabReader(const TSTCabReader&) = delete;
  TSTCabReader& operator=(const TSTCabReader&) = delete;

  // Throws ESTCabinet on a decompression failure, EOSError when the
  // library cannot be bound.
  void Extract(const std::string& cabinetPath, const std::string& destinationFolder, int flags);

  // Destroys the decompression context; throws ESTCabinet when the library
  // refuses. The destructor does the same silently.
  void Release();

  TSTCabReaderOptions Options = 0;

  // Hooks; each may set its abort flag (the last bool&) to stop the pass.
  std::function<void(TSTCabReader&, const std::string& nextCabName, const std::string& nextDiskName,
                     const std::string& cabPath, int setId, int cabNo, bool& abort)>
      OnCabinetInfo;
  std::function<void(TSTCabReader&, const std::string& srcFileName, const std::string& startCabName,
                     const std::string& startDiskName, const std::string& dstFullFileName, bool& abort)>
      OnCopyPartialFile;
  std::function<void(TSTCabReader&, const std::string& srcFileName, std::int32_t uncompressedSize,
                     std::uint16_t date, std::uint16_t time, std::uint16_t attrs, int folderNo,
                     std::string& dstFullFileName, bool& abort)>
      OnCopyFile;
  std::function<void(TSTCabReader&, const std::string& srcFileName, std::uint16_t date, std::uint16_t time,
                     std::uint16_t attrs, int folderNo, bool& execute, const std::string& dstFullFileName,
                     bool& abort)>
      OnCloseFile;
  std::function<void(TSTCabReader&, const std::string& cabName, const std::string& diskName,
                     std::string& cabPath, int error, bool& abort)>
      OnNextCabinet;
  std::function<void(TSTCabReader&, int notifyType, const FdiNotification& notify, std::intptr_t& result)>
      OnUnrecognizedNotify;

 private:
  std::intptr_t Notify(FdiNotificationType type, FdiNotification& n) override;
  bool SameFileName(std::string_view a, std::string_view b) const;
  bool ContainsFileName(const std::vector<std::string>& list, std::string_view name) const;
  std::intptr_t CabinetInfo(FdiNotification& n);
  std::intptr_t PartialFile(FdiNotification& n);
  std::intptr_t CopyFile(FdiNotification& n);
  std::intptr_t CloseFileInfo(FdiNotification& n);
  std::intptr_t NextCabinet(FdiNotification& n);
  void ApplyAttributes(const std::string& path, std::uint16_t attributes, bool created);
  FdiContext Context();
  [[noreturn]] void RaiseCabinetError();
  int FindOpenSource(std::string_view name) const;

  IFileSystem& files_;
  ICabinetLibrary& library_;
  IShell& shell_;
  ISystem& system_;
  FdiContext context_ = nullptr;
  FdiErrorRecord errors_;
  std::string cabinetFileName_;
  std::string destinationPath_;
  std::string nextCabinetName_;
  std::string continuationCabinet_;
  bool continuationFlag_ = false;
  std::vector<std::string> openSourceNames_;
  std::vector<std::string> openDestinationNames_;
  // Handles opened over a file that was already there: only those can hold
  // bytes beyond the extracted data.
  std::vector<FileHandle> openOverExisting_;
  std::string folderMade_;  // the folder of the entry before, known to exist
};

// Whether a name stored in a cabinet may be written below the destination:
// not absolute, no drive or stream, no ".." component.
bool IsSafeEntryName(const std::string& name);

// Texts of the library's error codes.
std::string FdiErrorText(std::int32_t code);
std::string FciErrorText(std::int32_t code);

}  // namespace qz
