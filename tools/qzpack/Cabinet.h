#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qzpack {

// A file to store in a cabinet, flat under `name`: either a file on disk
// (streamed by the library) or bytes.
struct CabinetInput {
  std::string name;
  std::filesystem::path path;  // used when not empty
  std::string bytes;
};

// Writes an MSZIP cabinet with the given files to `output`. Throws
// PackError on failure.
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
