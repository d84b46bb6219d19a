#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/FileSystem.h"

namespace qz {

class WorkFolder;

// The package appended to the program file is damaged or cannot be read.
class EPackage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Finds the size field in the opened program file (at the first-guess
// offset, else where the trailer says), creates the work folder, copies the
// support cabinet into it as setup.cab and returns the offset of the first
// payload cabinet. Throws EPackage on any failure.
std::int32_t UnpackSupportCabinet(IFileSystem& files, FileHandle programFile, WorkFolder& workFolder);

}  // namespace qz
