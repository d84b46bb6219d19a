/*
 * Creates the private temporary folder a build works in and the file it writes its output to.
 * ScratchFolder makes a unique folder with mkdtemp and deletes the whole tree when destroyed.
 * OutputFile writes through a stdio stream into a hidden file in the target's own folder: callers
 * use Write, WriteZeros and AppendFile, then Commit closes the stream and renames the file onto
 * the target. Until Commit succeeds, the destructor deletes that file.
 */
#include "ScratchFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "PackError.h"

namespace qzpack {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

ScratchFolder::ScratchFolder() {
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  // When the system cannot name a temporary directory, /tmp is tried instead.
  if (error) base = "/tmp";
  std::string pattern = (base / "qzpack-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so the buffer must be writable and the new
  // name is read back from pattern.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw PackError("cannot create a temporary folder in " + Quoted(base) + ": " + std::strerror(errno));
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Errors are ignored because a destructor must not throw, so a folder that cannot be removed
  // stays.
  fs::remove_all(path_, ignored);
}

OutputFile::OutputFile(const fs::path& target) : target_(target) {
  std::error_code error;
  if (fs::is_directory(target, error)) throw PackError("output " + Quoted(target) + " is a folder");
  // A target without a folder part, such as setup.exe, is placed in the current folder.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, error)) throw PackError("output folder " + Quoted(folder) + " does not exist");
  // The file is created in the target's folder because rename cannot move a file to another file
  // system; e.g. out/setup.exe is first written as out/.setup.exe.qzpack- followed by six unique
  // characters.
  std::string pattern = (folder / ("." + target.filename().string() + ".qzpack-XXXXXX")).string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) throw PackError("cannot create a file in " + Quoted(folder) + ": " + std::strerror(errno));
  temporary_ = pattern;
  // mkstemp creates the file with mode 0600. The umask is read by setting it and restoring it at
  // once, so the output gets an ordinary file's mode, e.g. 0644 under umask 022.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  file_ = fdopen(fd, "wb");
  // The constructor has thrown, so no destructor will run; the descriptor and the new file must be
  // cleaned up here.
  if (file_ == nullptr) {
    close(fd);
    fs::remove(temporary_, error);
    throw PackError("cannot write " + Quoted(temporary_));
  }
}

OutputFile::~OutputFile() {
  if (file_ != nullptr) std::fclose(file_);
  if (!committed_) {
    std::error_code ignored;
    fs::remove(temporary_, ignored);
  }
}

void OutputFile::Write(std::string_view bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    throw PackError("cannot write " + Quoted(temporary_) + ": " + std::strerror(errno));
  }
}

void OutputFile::WriteZeros(std::size_t count) {
  // Zeros go out in blocks of at most 4096 bytes; e.g. a count of 10000 is written as 4096, 4096
  // and 1808.
  const std::string zeros(4096, '\0');
  while (count > 0) {
    const std::size_t n = std::min(count, zeros.size());
    Write(std::string_view(zeros).substr(0, n));
    count -= n;
  }
}

void OutputFile::AppendFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PackError("cannot open " + Quoted(path));
  std::vector<char> buffer(1 << 16);
  // The last read stops short and sets eof, but its gcount bytes are still written before the loop
  // ends; only a badbit counts as a read error.
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    Write(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
  }
  if (in.bad()) throw PackError("cannot read " + Quoted(path));
}

void OutputFile::Commit() {
  // fclose flushes the buffered bytes, so a full disk may only show up here. file_ is cleared
  // first so the destructor does not close the stream a second time.
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (closed != 0) throw PackError("cannot write " + Quoted(temporary_) + ": " + std::strerror(errno));
  std::error_code error;
  fs::rename(temporary_, target_, error);
  if (error) throw PackError("cannot create " + Quoted(target_) + ": " + error.message());
  // Set only after the rename succeeds, so a failed rename still lets the destructor remove the
  // temporary file.
  committed_ = true;
}

}  // namespace qzpack
