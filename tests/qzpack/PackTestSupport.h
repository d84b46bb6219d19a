#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qzpack::test {

// A temporary folder for one test, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);
std::string AssetBytes(const std::string& name);  // from the repository's assets folder

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the real qzpack program (or `program`) with the arguments.
RunResult RunQzpack(const std::vector<std::string>& args, const std::filesystem::path& program = QZPACK_EXE);

// A cabinet opened with libgcab: its files by name in cabinet order, with
// their bytes, and the compression of its (single) folder.
struct OpenedCabinet {
  std::vector<std::string> names;
  std::map<std::string, std::string> files;
  int compression = -1;
  int folders = 0;
};
OpenedCabinet OpenCabinet(const std::string& bytes);

// Ten ASCII digits at `offset` of `bytes`.
std::string TenAt(const std::string& bytes, std::size_t offset);

}  // namespace qzpack::test
