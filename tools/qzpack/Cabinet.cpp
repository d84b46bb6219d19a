/*
 * Builds and checks MSZIP cabinets through libgcab, holding GLib objects in unique_ptrs whose
 * deleter unrefs them and collecting GError results in a holder that frees them and supplies a
 * message. WriteCabinet puts every input into one folder and sets dates after each add. It then
 * adds the folder to the cabinet and writes it through a replacing output stream, whose close is
 * checked on its own. CheckCabinet loads a cabinet and lists its members. It then extracts them
 * all into the scratch folder under counter-based names that match the paths it computes in
 * advance. Every failure becomes a PackError carrying the library's message.
 */
#include "Cabinet.h"

#include <libgcab.h>

#include <memory>

#include "PackError.h"

namespace qzpack {

namespace fs = std::filesystem;

namespace {

// Owning handles for the GLib objects used here.
struct ObjectUnref {
  // Each GObjectPtr drops exactly one reference, so it must be handed a reference it owns, such as
  // the result of gcab_cabinet_new or g_file_new_for_path.
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, ObjectUnref>;

class GErrorHolder {
 public:
  GError** out() { return &error_; }
  // Falls back to "unknown error" when a call failed without filling in the GError.
  std::string message() const { return error_ ? error_->message : "unknown error"; }
  ~GErrorHolder() {
    if (error_) g_error_free(error_);
  }

 private:
  GError* error_ = nullptr;
};

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// A null result means the seconds lie outside what GDateTime can hold; that becomes a PackError,
// and this function's reference to the date is dropped once it is set.
void SetDate(GCabFile* file, std::int64_t secondsSince1970) {
  GDateTime* date = g_date_time_new_from_unix_utc(secondsSince1970);
  if (date == nullptr) throw PackError("the date " + std::to_string(secondsSince1970) + " is out of range");
  gcab_file_set_date_time(file, date);
  g_date_time_unref(date);
}

}  // namespace

void WriteCabinet(const std::vector<CabinetInput>& files, const fs::path& output) {
  GObjectPtr<GCabCabinet> cabinet(gcab_cabinet_new());
  GObjectPtr<GCabFolder> folder(gcab_folder_new(GCAB_COMPRESSION_MSZIP));
  for (const CabinetInput& input : files) {
    GObjectPtr<GCabFile> file;
    // A non-empty path wins: the file is streamed from disk and `bytes` is not used.
    if (!input.path.empty()) {
      GObjectPtr<GFile> source(g_file_new_for_path(input.path.c_str()));
      file.reset(gcab_file_new_with_file(input.name.c_str(), source.get()));
    } else {
      // Bytes have no modification time to fall back on, so a date is required, and the check runs
      // before any GLib object is made.
      if (!input.date) throw PackError("no date for " + input.name + " in a cabinet");
      GBytes* bytes = g_bytes_new(input.bytes.data(), input.bytes.size());
      file.reset(gcab_file_new_with_bytes(input.name.c_str(), bytes));
      // Drops this function's reference to the bytes after the file has been made from them.
      g_bytes_unref(bytes);
    }
    GErrorHolder error;
    // Recursion is off, so each input adds exactly one member under its flat name.
    if (!gcab_folder_add_file(folder.get(), file.get(), FALSE, nullptr, error.out())) {
      throw PackError("cannot add " + input.name + " to a cabinet: " + error.message());
    }
    // Set after adding: adding a file on disk reads its modification time.
    if (input.date) SetDate(file.get(), *input.date);
  }
  GErrorHolder addError;
  // All members share this single folder, so MSZIP compresses them as one stream.
  if (!gcab_cabinet_add_folder(cabinet.get(), folder.get(), addError.out())) {
    throw PackError("cannot build a cabinet: " + addError.message());
  }
  GObjectPtr<GFile> target(g_file_new_for_path(output.c_str()));
  GErrorHolder openError;
  GObjectPtr<GFileOutputStream> stream(
      g_file_replace(target.get(), nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, openError.out()));
  if (!stream) throw PackError("cannot create " + Quoted(output) + ": " + openError.message());
  GErrorHolder writeError;
  if (!gcab_cabinet_write_simple(cabinet.get(), G_OUTPUT_STREAM(stream.get()), nullptr, nullptr, nullptr,
                                 writeError.out())) {
    // The message names the source file only when a single on-disk input could be the cause;
    // otherwise it speaks of the support files.
    std::string what = files.size() == 1 && !files[0].path.empty() ? Quoted(files[0].path) : "the support files";
    throw PackError("cannot compress " + what + ": " + writeError.message());
  }
  GErrorHolder closeError;
  // Data still buffered in the stream can fail to reach the file here, so the close result is
  // checked like the writes.
  if (!g_output_stream_close(G_OUTPUT_STREAM(stream.get()), nullptr, closeError.out())) {
    throw PackError("cannot write " + Quoted(output) + ": " + closeError.message());
  }
}

std::vector<CabinetMember> CheckCabinet(const fs::path& path, const fs::path& scratchFolder) {
  GObjectPtr<GCabCabinet> cabinet(gcab_cabinet_new());
  GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
  GErrorHolder openError;
  GObjectPtr<GFileInputStream> stream(g_file_read(file.get(), nullptr, openError.out()));
  if (!stream) throw PackError("cannot open " + Quoted(path) + ": " + openError.message());
  GErrorHolder loadError;
  if (!gcab_cabinet_load(cabinet.get(), G_INPUT_STREAM(stream.get()), nullptr, loadError.out())) {
    throw PackError("not a readable cabinet: " + loadError.message());
  }

  std::vector<CabinetMember> members;
  // The folder array is left to the cabinet; each file list is a new GSList whose nodes alone are
  // released by g_slist_free below.
  GPtrArray* folders = gcab_cabinet_get_folders(cabinet.get());
  for (guint i = 0; i < folders->len; ++i) {
    GSList* list = gcab_folder_get_files(static_cast<GCabFolder*>(g_ptr_array_index(folders, i)));
    for (GSList* item = list; item != nullptr; item = item->next) {
      GCabFile* member = static_cast<GCabFile*>(item->data);
      // The extraction path stays empty here and is filled in once all members are known.
      members.push_back({gcab_file_get_name(member), gcab_file_get_size(member), {}});
    }
    g_slist_free(list);
  }

  // Decompress everything under safe names, so that the check also
  // covers the data blocks and their checksums.
  fs::create_directories(scratchFolder);
  // The library visits the files in folder order, the order listed above.
  int counter = 0;
  // Numbers members in visit order: with the counter starting at 0, the third file visited becomes
  // member-2, which matches members[2].extracted only while that order equals the listing order;
  // returning TRUE extracts every file.
  auto rename = [](GCabFile* member, gpointer data) -> gboolean {
    int& n = *static_cast<int*>(data);
    gcab_file_set_extract_name(member, ("member-" + std::to_string(n++)).c_str());
    return TRUE;
  };
  for (std::size_t i = 0; i < members.size(); ++i) {
    members[i].extracted = scratchFolder / ("member-" + std::to_string(i));
  }
  GObjectPtr<GFile> target(g_file_new_for_path(scratchFolder.c_str()));
  GErrorHolder extractError;
  const bool extracted = gcab_cabinet_extract_simple(cabinet.get(), target.get(), rename, &counter, nullptr,
                                                     extractError.out());
  // Extraction decompresses every block, so damaged data or checksums surface here even when the
  // listing above succeeded.
  if (!extracted) throw PackError("cabinet data is damaged: " + extractError.message());
  return members;
}

}  // namespace qzpack
