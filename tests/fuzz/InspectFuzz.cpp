// qzpack inspect on any file: it lists and checks, and answers consistent
// or not; no input may crash it, hang it or throw out of it.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FuzzSupport.h"
#include "Inspect.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  static const fs::path path = fs::temp_directory_path() / ("qzfuzz-inspect-" + std::to_string(getpid()) + ".exe");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = qz::fuzz::ProgramFile(qz::fuzz::Bytes(data, size));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::ostringstream out, err;
  const int status = qzpack::InspectPackage(path, out, err);
  QZ_FUZZ_CHECK(status == 0 || status == 1);
  std::error_code ignored;
  fs::remove(path, ignored);
  return 0;
}
