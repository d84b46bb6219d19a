#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qz {

// The certificate table that a code-signing tool appends to a PE image: the
// optional header's security directory names its file offset and size.
// Both the setup program (to find its package in front of the table) and
// qzpack (to check a signed package) read it with these functions.
struct CertificateTable {
  std::int64_t offset = 0;
  std::int64_t size = 0;
};

namespace pe_header {
// Where the DOS header keeps the file offset of the PE headers.
inline constexpr std::size_t kPeOffsetField = 0x3C;
// The PE signature, the file header and an optional header up to the end of
// its security directory entry (PE32+, the longer of the two).
inline constexpr std::size_t kThroughSecurityDirectory = 176;
// Signing tools align the table to 8 bytes with zeros written before it.
inline constexpr std::size_t kMaxAlignmentPadding = 7;
}  // namespace pe_header

// The little-endian number of `width` (at most 4) bytes at `offset`; 0 when
// `bytes` end before it, as no field read here may be 0 where it counts.
std::uint32_t LittleEndianAt(std::string_view bytes, std::size_t offset, std::size_t width);

// The certificate table named by the PE headers in `headers` (the bytes from
// the "PE\0\0" signature on), or nullopt when they are no PE headers, end
// before the security directory, or name no table.
std::optional<CertificateTable> SecurityDirectoryOf(std::string_view headers);

// The count of zero bytes (at most kMaxAlignmentPadding) at the end of
// `beforeTable`: the padding between the image and its certificate table.
// The package's trailer is digits, never zeros, so the count is exact.
std::int64_t AlignmentPadding(std::string_view beforeTable);

}  // namespace qz
