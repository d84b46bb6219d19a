/*
 * Shared helpers for the qzpack tests: a temporary folder that deletes itself, whole-file binary
 * reads and writes, a runner that starts a program through the shell, and a loader that opens
 * cabinet bytes with libgcab. RunQzpack sends standard output and standard error to files in its
 * own temporary folder and reads them back once the process has ended. OpenCabinet copies each
 * file's name and bytes into plain strings and maps, and releases every GLib object before it
 * returns or throws.
 */
#include "PackTestSupport.h"

#include <libgcab.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qzpack::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "qzpack-test-XXXXXX").string();
  // mkdtemp overwrites the trailing six X characters in place, so the template is passed as a
  // writable string buffer; null means no folder was created.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps remove_all from throwing inside a destructor; a failed cleanup
  // is left behind silently.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // Missing parent folders are created first, so a caller can write dir / "project" / "setup.ini"
  // straight into a fresh TempDir.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The stream state is checked once after the write, so this one check also covers a file that
  // could not be opened.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string AssetBytes(const std::string& name) { return ReadFile(fs::path(QZ_ASSET_DIR) / name); }

namespace {

// Wraps the text in single quotes, and each embedded quote closes the quoting, adds an escaped
// quote and reopens it: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

RunResult RunQzpack(const std::vector<std::string>& args, const fs::path& program) {
  TempDir capture;
  std::string command = ShellQuote(program.string());
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  // Redirecting both streams to files lets them be read whole after the process ends, with no
  // pipes to drain.
  command += " >" + ShellQuote((capture / "out").string()) + " 2>" + ShellQuote((capture / "err").string());
  const int status = std::system(command.c_str());
  RunResult result;
  // A process ended by a signal gives -1, the same value as a default RunResult.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // capture is removed when this function returns, so both outputs are copied into strings before
  // then.
  result.out = ReadFile(capture / "out");
  result.err = ReadFile(capture / "err");
  return result;
}

OpenedCabinet OpenCabinet(const std::string& bytes) {
  OpenedCabinet opened;
  GBytes* data = g_bytes_new(bytes.data(), bytes.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
  GCabCabinet* cabinet = gcab_cabinet_new();
  GError* error = nullptr;
  // Because of &&, extraction runs only after a successful load; a failure in either step leaves
  // ok false and error set.
  bool ok = gcab_cabinet_load(cabinet, stream, nullptr, &error) &&
            gcab_cabinet_extract(cabinet, nullptr, nullptr, nullptr, nullptr, nullptr, &error);
  // The message is copied now because error is freed before the throw below.
  std::string message = error ? error->message : "";
  if (ok) {
    GPtrArray* folders = gcab_cabinet_get_folders(cabinet);
    opened.folders = static_cast<int>(folders->len);
    for (guint i = 0; i < folders->len; ++i) {
      GCabFolder* folder = static_cast<GCabFolder*>(g_ptr_array_index(folders, i));
      // The type is overwritten for each folder, so with several folders it holds the last one's;
      // folders counts them all, so a test can check there was exactly one.
      opened.compression = gcab_folder_get_comptype(folder);
      GSList* files = gcab_folder_get_files(folder);
      for (GSList* item = files; item != nullptr; item = item->next) {
        GCabFile* file = static_cast<GCabFile*>(item->data);
        GBytes* content = gcab_file_get_bytes(file);
        gsize size = 0;
        // A file with no bytes is recorded as an empty string.
        const char* raw = content ? static_cast<const char*>(g_bytes_get_data(content, &size)) : nullptr;
        opened.names.push_back(gcab_file_get_name(file));
        // A repeated name appears twice in names, but the map keeps only the later file's bytes.
        opened.files[gcab_file_get_name(file)] = raw ? std::string(raw, size) : std::string();
      }
      g_slist_free(files);
    }
  }
  if (error) g_error_free(error);
  g_object_unref(cabinet);
  g_object_unref(stream);
  g_bytes_unref(data);
  // The throw comes after every unref, so a failed cabinet frees the same objects as an opened
  // one.
  if (!ok) throw std::runtime_error("cabinet does not open: " + message);
  return opened;
}

std::string TenAt(const std::string& bytes, std::size_t offset) {
  // Returns empty when fewer than ten bytes remain: with size 15, offset 6 gives 16 > 15 and so
  // "", while offset 5 returns bytes 5 to 14.
  return offset + 10 <= bytes.size() ? bytes.substr(offset, 10) : std::string();
}

}  // namespace qzpack::test
