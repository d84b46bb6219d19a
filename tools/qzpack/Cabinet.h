#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qzpack {

// A file to store in a cabinet, flat under `name`: either a file on disk
// (streamed by the library) or bytes.
struct CabinetInput {
  std::string name;
  std::filesystem::path path;  // used when not empty
  std::string bytes;
  // The member's date in seconds since 1970, written as UTC calendar time
  // (as the library writes a file's own modification time, which a file on
  // disk keeps without it). Bytes must be given one.
  std::optional<std::int64_t> date;
};

// Writes an MSZIP cabinet with the given files to `output`. Throws
// PackError on failure (also for bytes without a date).
void WriteCabinet(const std::vector<CabinetInput>& files, const std::filesystem::path& output);

struct CabinetMember {
  std::string name;
  std::uint32_t size = 0;
  std::filesystem::path extracted;  // where CheckCabinet put its bytes
};

// Opens the cabinet at `path`, decompresses every file in it into
// `scratchFolder` (under made-up names, whatever the cabinet calls them,
// so that no name can reach outside it) and returns its members in cabinet
// order. Throws PackError when the cabinet does not parse or a file does
// not decompress. The caller removes the scratch folder.
std::vector<CabinetMember> CheckCabinet(const std::filesystem::path& path, const std::filesystem::path& scratchFolder);

}  // namespace qzpack
