#include "package/CertificateTable.h"

namespace qz {

namespace {

// The security directory is the fifth entry of the optional header's data
// directories; its "address" is a file offset, not a memory address.
constexpr std::uint32_t kSecurityDirectory = 4;
constexpr std::uint32_t kPe32 = 0x10B;
constexpr std::uint32_t kPe32Plus = 0x20B;
// "PE\0\0" read as a little-endian number.
constexpr std::uint32_t kPeSignature = 0x4550;
// The optional header follows the signature and the file header.
constexpr std::size_t kOptionalHeader = 24;

}  // namespace

std::uint32_t LittleEndianAt(std::string_view bytes, std::size_t offset, std::size_t width) {
  if (offset > bytes.size() || bytes.size() - offset < width) return 0;
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

std::optional<CertificateTable> SecurityDirectoryOf(std::string_view headers) {
  // A field beyond the bytes reads as 0: no signature, no magic, no table.
  const auto field = [headers](std::size_t offset, std::size_t width) { return LittleEndianAt(headers, offset, width); };
  const std::uint32_t magic = field(kOptionalHeader, 2);
  if (field(0, 4) != kPeSignature || (magic != kPe32 && magic != kPe32Plus)) return std::nullopt;
  const std::size_t countAt = kOptionalHeader + (magic == kPe32 ? 92 : 108);
  const std::size_t entry = countAt + 4 + 8 * kSecurityDirectory;
  const std::uint32_t offset = field(entry, 4);
  const std::uint32_t size = field(entry + 4, 4);
  if (field(countAt, 4) <= kSecurityDirectory || entry + 8 > kOptionalHeader + field(20, 2) || offset == 0 ||
      size == 0)
    return std::nullopt;
  return CertificateTable{offset, size};
}

std::int64_t AlignmentPadding(std::string_view beforeTable) {
  std::int64_t zeros = 0;
  for (std::size_t i = beforeTable.size();
       i-- > 0 && zeros < static_cast<std::int64_t>(pe_header::kMaxAlignmentPadding) && beforeTable[i] == '\0';)
    ++zeros;
  return zeros;
}

}  // namespace qz
