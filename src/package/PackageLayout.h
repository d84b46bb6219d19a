#pragma once
#include <cstdint>
#include <string>

#include "platform/Error.h"
#include "platform/FileSystem.h"

namespace qz {

class WorkFolder;

// The package appended to the program file is damaged or cannot be read.
class EPackage : public Error {
 public:
  using Error::Error;
  ~EPackage() override;
};

// Finds the size field in the opened program file (at the first-guess
// offset, else where the trailer says), creates the work folder, copies the
// support cabinet into it as setup.cab and returns the offset of the first
// payload cabinet. Throws EPackage on any failure.
std::int32_t UnpackSupportCabinet(IFileSystem& files, FileHandle programFile, WorkFolder& workFolder);

}  // namespace qz
