#pragma once
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace qzpack {

// A private temporary folder, removed with everything in it on destruction.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The output file, written under a temporary name beside its final place
// and renamed there by Commit(). Destroyed without Commit(), it removes the
// temporary file, so a failure leaves nothing behind.
class OutputFile {
 public:
  explicit OutputFile(const std::filesystem::path& target);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view bytes);
  void WriteZeros(std::size_t count);
  void AppendFile(const std::filesystem::path& path);
  void Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
};

}  // namespace qzpack
