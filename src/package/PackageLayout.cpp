#include "package/PackageLayout.h"

#include <array>

#include "package/WorkFolder.h"
#include "platform/NumberText.h"
#include "package/PackageFormat.h"
#include "package/PathText.h"
#include "platform/ScopedFile.h"

namespace qz {

EPackage::~EPackage() = default;

namespace {

using namespace package_format;

// Every failure here is a damaged or unreadable package.
[[noreturn]] void Damaged(const char* what) { throw EPackage(what); }

void SeekTo(IFileSystem& files, FileHandle file, std::int64_t offset) {
  if (files.Seek(file, offset, SeekOrigin::Begin) != offset) Damaged("cannot seek in the program file");
}

// Reads the ten-character field at the current position; nullopt when
// it is not a number, an exception when it cannot be read whole.
std::optional<std::int32_t> ReadNumberField(IFileSystem& files, FileHandle file) {
  std::array<char, kFieldWidth> field{};
  if (files.Read(file, field.data(), kFieldWidth) != kFieldWidth) Damaged("cannot read a package field");
  return ParseInt32(std::string_view(field.data(), field.size()));
}

}  // namespace

std::int32_t UnpackSupportCabinet(IFileSystem& files, FileHandle programFile, WorkFolder& workFolder) {
  const std::int64_t fileLength = files.Size(programFile);
  if (fileLength < 0) Damaged("cannot read the program file's length");

  std::int64_t cursor = kFirstGuessOffset;
  SeekTo(files, programFile, cursor);
  std::optional<std::int32_t> supportSize = ReadNumberField(files, programFile);
  if (!supportSize) {
    if (fileLength < kFieldWidth) Damaged("no trailer");
    SeekTo(files, programFile, fileLength - kFieldWidth);
    const std::optional<std::int32_t> sizeFieldOffset = ReadNumberField(files, programFile);
    if (!sizeFieldOffset) Damaged("the trailer is not a number");
    cursor = *sizeFieldOffset;
    // An offset outside the file is a damaged package, not a place to seek.
    if (cursor < 0 || cursor + kFieldWidth > fileLength) Damaged("the trailer points outside the file");
    SeekTo(files, programFile, cursor);
    supportSize = ReadNumberField(files, programFile);
    if (!supportSize) Damaged("the size field is not a number");
  }
  const std::int64_t n = *supportSize;
  // A size that reaches past the end of the file can only be damage; it
  // must not make the copy below grow a file to that size.
  if (n < 0 || cursor + kFieldWidth + n > fileLength) Damaged("the support cabinet size is out of range");
  SeekTo(files, programFile, cursor + kFieldWidth);

  if (!workFolder.Create()) Damaged("cannot create the work folder");

  const std::string cabinetPath = JoinPath({workFolder.Path(), kSupportCabinet});
  const ScopedFile cabinet(files, cabinetPath,
                           OpenMode{file_access::kRead | file_access::kWrite, 0, file_disposition::kCreateAlways,
                                    file_attr::kNormal});
  if (!cabinet.IsOpen()) throw EPackage("cannot create " + cabinetPath);
  std::array<char, kCopyBlock> buffer;
  std::int64_t total = 0;
  std::int32_t got;
  do {
    got = files.Read(programFile, buffer.data(), kCopyBlock);
    if (got < 0) Damaged("cannot read the program file");
    if (got > 0 && files.Write(cabinet.Handle(), buffer.data(), static_cast<std::uint32_t>(got)) != got)
      Damaged("cannot write the support cabinet");
    total += got;
  } while (total <= n && got == kCopyBlock);
  // The last block may have taken more than the cabinet: cut it back.
  if (files.Seek(cabinet.Handle(), n, SeekOrigin::Begin) != n || !files.Truncate(cabinet.Handle()))
    Damaged("cannot cut the support cabinet to its size");

  return static_cast<std::int32_t>(cursor + kFieldWidth + n);
}

}  // namespace qz
