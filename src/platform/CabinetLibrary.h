#pragma once
#include <cstdint>
#include <string>

#include "platform/FileSystem.h"

namespace qz {

// The decompression library's error record, laid out as the library
// fills it (three 32-bit fields).
struct FdiErrorRecord {
  std::int32_t code = 0;  // erfOper
  std::int32_t type = 0;  // erfType
  std::int32_t flag = 0;  // fError
};

enum FdiNotificationType : int {
  fdintCABINET_INFO = 0,
  fdintPARTIAL_FILE = 1,
  fdintCOPY_FILE = 2,
  fdintCLOSE_FILE_INFO = 3,
  fdintNEXT_CABINET = 4,
  fdintENUMERATE = 5,
};

enum FdiError : int {
  FDIERROR_NONE = 0,
  FDIERROR_CABINET_NOT_FOUND,
  FDIERROR_NOT_A_CABINET,
  FDIERROR_UNKNOWN_CABINET_VERSION,
  FDIERROR_CORRUPT_CABINET,
  FDIERROR_ALLOC_FAIL,
  FDIERROR_BAD_COMPR_TYPE,
  FDIERROR_MDI_FAIL,
  FDIERROR_TARGET_FILE,
  FDIERROR_RESERVE_MISMATCH,
  FDIERROR_WRONG_CABINET,
  FDIERROR_USER_ABORT,
};

// The notification record. The strings point into the library's own
// buffers; psz3 of fdintNEXT_CABINET may be rewritten (256 bytes).
struct FdiNotification {
  std::int32_t cb = 0;
  char* psz1 = nullptr;
  char* psz2 = nullptr;
  char* psz3 = nullptr;
  void* pv = nullptr;
  FileHandle hf = 0;
  std::uint16_t date = 0;
  std::uint16_t time = 0;
  std::uint16_t attribs = 0;
  std::uint16_t setID = 0;
  std::uint16_t iCabinet = 0;
  std::uint16_t iFolder = 0;
  std::int32_t fdie = 0;
};
inline constexpr int kFdiNextCabinetPathSize = 256;

class IFdiNotifySink {
 public:
  virtual ~IFdiNotifySink() = default;
  virtual std::intptr_t Notify(FdiNotificationType type, FdiNotification& notification) = 0;
};

using FdiContext = void*;

// The system's cabinet decompression library. Its file callbacks work on
// the handles of IFileSystem, and each failing one stores the system's
// last error in LastOsError().
class ICabinetLibrary {
 public:
  virtual ~ICabinetLibrary() = default;
  // Binds the library on first use; throws EOSError when it cannot.
  // The error record must outlive the context: the library keeps it.
  virtual FdiContext Create(FdiErrorRecord& errors) = 0;
  virtual bool Copy(FdiContext context, const std::string& cabinetName, const std::string& cabinetFolder,
                    IFdiNotifySink& sink, void* userData) = 0;
  virtual bool Destroy(FdiContext context) = 0;
  // Lends an open handle of a cabinet file (read access at least): the
  // library's opens of that path for reading take it, at its start, instead
  // of opening the file again, and its closes of it leave it open. A cabinet
  // that was just written is read through the handle that wrote it; opening
  // it again would cost the system several calls per cabinet, and would meet
  // the writer's sharing. kInvalidFile ends the loan.
  virtual void LendFile(const std::string& path, FileHandle file) = 0;

  virtual std::uint32_t LastOsError() const = 0;
  virtual void SetLastOsError(std::uint32_t code) = 0;
  // The system's message text for an error code.
  virtual std::string SystemErrorText(std::uint32_t code) = 0;
};

}  // namespace qz
