#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

// Where the package ends in the opened program file of `length` bytes: the
// file's end, or, when a signing tool appended a certificate table (the PE
// header's security directory names one that ends the file), the start of
// that table less the zeros that align it. A table named inside the file
// (a stub signed before the package was appended) leaves the file's end.
// Throws EPackage when the named table runs past the file.
std::int64_t PackageEnd(IFileSystem& files, FileHandle programFile, std::int64_t length);

// Finds the size field in the opened program file (at the first-guess
// offset, else where the trailer at the package's end says), creates the
// work folder, copies the support cabinet into it as setup.cab and returns
// the offset of the first payload cabinet. Throws EPackage on any failure.
std::int32_t UnpackSupportCabinet(IFileSystem& files, FileHandle programFile, WorkFolder& workFolder);

// Checks, without reading the payload, that the program file holds the whole
// package: the payload cabinets of `cabinetSizes` (in [Files] order) lie
// back to back from `payloadOffset`, each begins with a cabinet header that
// gives its size, and the last one ends where the trailer begins. Throws
// EPackage otherwise (a download cut short, say).
void CheckPayloadExtent(IFileSystem& files, FileHandle programFile, std::int32_t payloadOffset,
                        const std::vector<std::int32_t>& cabinetSizes);

}  // namespace qz
