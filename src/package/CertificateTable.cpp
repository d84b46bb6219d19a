#include "package/CertificateTable.h"

namespace qz {

namespace {

// The security directory is the fifth entry of the optional header's data
// directories; its "address" is a file offset, not a memory address.
constexpr std::uint32_t kSecurityDirectory = 4;
constexpr std::uint32_t kPe32 = 0x10B;
constexpr std::uint32_t kPe32Plus = 0x20B;
// The optional header follows the signature and the file header.
constexpr std::size_t kOptionalHeader = 24;

}  // namespace

std::optional<std::uint32_t> LittleEndianAt(std::string_view bytes, std::size_t offset, std::size_t width) {
  if (offset > bytes.size() || bytes.size() - offset < width) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

std::optional<CertificateTable> SecurityDirectoryOf(std::string_view headers) {
  if (headers.substr(0, 4) != std::string_view("PE\0\0", 4)) return std::nullopt;
  const auto optionalSize = LittleEndianAt(headers, 20, 2);
  const auto magic = LittleEndianAt(headers, kOptionalHeader, 2);
  if (!optionalSize || !magic || (*magic != kPe32 && *magic != kPe32Plus)) return std::nullopt;
  const std::size_t countAt = kOptionalHeader + (*magic == kPe32 ? 92 : 108);
  const std::size_t entry = countAt + 4 + 8 * kSecurityDirectory;
  const auto count = LittleEndianAt(headers, countAt, 4);
  if (!count || *count <= kSecurityDirectory || entry + 8 > kOptionalHeader + *optionalSize) return std::nullopt;
  const auto offset = LittleEndianAt(headers, entry, 4);
  const auto size = LittleEndianAt(headers, entry + 4, 4);
  if (!offset || !size || *offset == 0 || *size == 0) return std::nullopt;
  return CertificateTable{*offset, *size};
}

std::int64_t AlignmentPadding(std::string_view beforeTable) {
  std::int64_t zeros = 0;
  for (std::size_t i = beforeTable.size();
       i-- > 0 && zeros < static_cast<std::int64_t>(pe_header::kMaxAlignmentPadding) && beforeTable[i] == '\0';)
    ++zeros;
  return zeros;
}

}  // namespace qz
