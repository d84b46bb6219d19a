#include "package/PackageLayout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "package/CertificateTable.h"
#include "package/PackageFormat.h"
#include "package/PathText.h"
#include "package/WorkFolder.h"
#include "platform/NumberText.h"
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

// Reads `count` bytes at `offset` whole, else throws.
void ReadAt(IFileSystem& files, FileHandle file, std::int64_t offset, char* bytes, std::size_t count) {
  SeekTo(files, file, offset);
  if (files.Read(file, bytes, static_cast<std::uint32_t>(count)) != static_cast<std::int32_t>(count))
    Damaged("cannot read the program file");
}

// Reads the ten-character field at the current position; nullopt when
// it is not a number, an exception when it cannot be read whole.
std::optional<std::int32_t> ReadNumberField(IFileSystem& files, FileHandle file) {
  std::array<char, kFieldWidth> field{};
  if (files.Read(file, field.data(), kFieldWidth) != kFieldWidth) Damaged("cannot read a package field");
  return ParseInt32(std::string_view(field.data(), field.size()));
}

// The fixed start of a cabinet file: its signature, a reserved field and
// the cabinet's length in bytes.
constexpr std::size_t kCabinetHead = 12;
constexpr std::size_t kCabinetLengthField = 8;

}  // namespace

std::int64_t PackageEnd(IFileSystem& files, FileHandle programFile, std::int64_t length) {
  using namespace pe_header;
  // The program's own headers: where the PE headers begin, then those up to
  // the security directory. A file without them has no table.
  char head[kThroughSecurityDirectory];
  if (length < static_cast<std::int64_t>(kPeOffsetField + 4)) return length;
  ReadAt(files, programFile, 0, head, kPeOffsetField + 4);
  const std::uint32_t pe = LittleEndianAt(std::string_view(head, kPeOffsetField + 4), kPeOffsetField, 4);
  if (head[0] != 'M' || head[1] != 'Z' || pe >= length) return length;
  const std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(sizeof head, length - pe));
  ReadAt(files, programFile, pe, head, count);
  const std::optional<CertificateTable> table = SecurityDirectoryOf(std::string_view(head, count));
  if (!table) return length;
  // The directory's values are no more trusted than the trailer: a table
  // past the end is a file cut short.
  const std::int64_t tableEnd = table->offset + table->size;
  if (tableEnd > length) Damaged("the certificate table runs past the end of the file");
  if (tableEnd < length) return length;
  const std::size_t before = static_cast<std::size_t>(std::min<std::int64_t>(table->offset, kMaxAlignmentPadding));
  ReadAt(files, programFile, table->offset - static_cast<std::int64_t>(before), head, before);
  return table->offset - AlignmentPadding(std::string_view(head, before));
}

std::int32_t UnpackSupportCabinet(IFileSystem& files, FileHandle programFile, WorkFolder& workFolder) {
  const std::int64_t fileLength = files.Size(programFile);
  if (fileLength < 0) Damaged("cannot read the program file's length");

  std::int64_t cursor = kFirstGuessOffset;
  SeekTo(files, programFile, cursor);
  std::optional<std::int32_t> supportSize = ReadNumberField(files, programFile);
  // The trailer: the package's last ten bytes, at the end of the file or,
  // in a signed file, in front of the certificate table.
  const std::int64_t trailer = PackageEnd(files, programFile, fileLength) - kFieldWidth;
  if (!supportSize) {
    if (trailer < 0) Damaged("no trailer");
    SeekTo(files, programFile, trailer);
    const std::optional<std::int32_t> sizeFieldOffset = ReadNumberField(files, programFile);
    if (!sizeFieldOffset) Damaged("the trailer is not a number");
    cursor = *sizeFieldOffset;
    // An offset outside the package is damage, not a place to seek.
    if (cursor < 0 || cursor + kFieldWidth > trailer) Damaged("the trailer points outside the package");
    SeekTo(files, programFile, cursor);
    supportSize = ReadNumberField(files, programFile);
    if (!supportSize) Damaged("the size field is not a number");
  }
  const std::int64_t n = *supportSize;
  // A size that reaches past the package can only be damage; it must not
  // make the copy below grow a file to that size.
  if (n < 0 || cursor + kFieldWidth + n > trailer) Damaged("the support cabinet size is out of range");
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

void CheckPayloadExtent(IFileSystem& files, FileHandle programFile, std::int32_t payloadOffset,
                        const std::vector<std::int32_t>& cabinetSizes) {
  const std::int64_t fileLength = files.Size(programFile);
  if (fileLength < 0) Damaged("cannot read the program file's length");
  const std::int64_t trailer = PackageEnd(files, programFile, fileLength) - kFieldWidth;
  // The run counts offsets in 32 bits.
  const std::int64_t limit = std::min<std::int64_t>(trailer, std::numeric_limits<std::int32_t>::max());
  std::int64_t cursor = payloadOffset;
  for (const std::int32_t size : cabinetSizes) {
    if (size < 0 || cursor + size > limit) Damaged("the package is cut short: a payload cabinet runs past its end");
    // Twelve bytes per cabinet: each must start where the sizes before it
    // say, and know its own length as setup.ini does.
    char head[kCabinetHead];
    ReadAt(files, programFile, cursor, head, sizeof head);
    if (std::memcmp(head, "MSCF", 4) != 0 ||
        LittleEndianAt(std::string_view(head, sizeof head), kCabinetLengthField, 4) != static_cast<std::uint32_t>(size))
      Damaged("no payload cabinet of the size setup.ini gives");
    cursor += size;
  }
  if (cursor != trailer) Damaged("the payload does not end where the package does");
}

}  // namespace qz
