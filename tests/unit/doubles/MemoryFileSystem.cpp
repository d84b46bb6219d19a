/*
 * Keeps a file tree in memory for tests, behind IFileSystem. Every path is turned into a key by
 * Normalized and then Key, so files_, folders_ and every test-facing set or map are indexed by one
 * folded spelling, while names_ keeps the spelling as created for List to show. Open hands out
 * numbered handles whose key, access, share flags and position live in handles_; Read, Write,
 * Seek, Size, Truncate and SetTimes find the handle first and then reach the file through files_
 * by its key. A failing call goes through Fail, which stores lastError_ and returns false; the
 * comma expressions return -1 or kInvalidFile beside it. A parent folder must exist before Open,
 * CreateDirectory or RenameFile can place something in it, though AddFile and AddFolder create the
 * whole chain themselves.
 */
#include "doubles/MemoryFileSystem.h"

#include "doubles/FakeRegistrySystem.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace qz::test {

namespace {
using namespace file_error;

constexpr std::uint32_t kReparsePointAttribute = 0x400;  // FILE_ATTRIBUTE_REPARSE_POINT

// The share flag that lets another handle have this access.
std::uint32_t ShareNeededFor(std::uint32_t access) {
  // With read and write access, a handle needs both share flags from the other side; with no
  // access, it needs none.
  return ((access & file_access::kRead) ? file_share::kRead : 0) |
         ((access & file_access::kWrite) ? file_share::kWrite : 0);
}

// "c:\\media\\setup.exe" gives "c:\\media"; "c:", which holds no separator, gives the empty
// string.
std::string ParentKey(const std::string& key) {
  const auto at = key.find_last_of('\\');
  return at == std::string::npos ? std::string() : key.substr(0, at);
}
}  // namespace

// "C:\\" normalizes to "C:", so the root's key is "c:" and its parent is empty, which ParentExists
// accepts.
MemoryFileSystem::MemoryFileSystem() { AddFolder("C:\\"); }

std::string MemoryFileSystem::Normalized(const std::string& path) {
  // As Windows reads a path: "/" is "\", "." components go, ".." takes the
  // one before it away, a component loses its trailing dots and blanks,
  // and doubled or trailing separators count once.
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The `<=` bound also reads the last part after the final separator; `end + 1` then passes the
  // size and ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      // The first part, the drive, is never removed, so "C:\\..\\x" stays "C:\\x";
      // "C:\\a\\.\\b\\..\\c." becomes "C:\\a\\c".
      if (parts.size() > 1) parts.pop_back();
    } else if (part != ".") {
      while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
      // Empty parts from doubled separators, and names made only of dots and blanks such as "...",
      // are dropped here.
      if (!part.empty()) parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += (result.empty() ? "" : "\\") + part;
  return result;
}

std::string MemoryFileSystem::Key(const std::string& path) {
  std::string key = Normalized(path);
  // Windows finds a name in any letter case, accented letters too: the key
  // folds the code page's letters to one case (A to Z to the small ones,
  // as the tests read keys back).
  key = UpperCase1252(key);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

void MemoryFileSystem::AddFolder(const std::string& path) {
  std::string key = Key(path);
  // Each folder on the way keeps its own part of the path as its name.
  while (!key.empty() && !folders_.count(key)) {
    folders_.insert(key);
    // Each ancestor's name is the normalized path's prefix with the same length as its key.
    names_[key] = Normalized(path).substr(0, key.size());
    key = ParentKey(key);
  }
}

void MemoryFileSystem::AddFile(const std::string& path, std::string data, std::uint32_t attributes) {
  const std::string key = Key(path);
  AddFolder(ParentKey(key));
  // An existing file is replaced outright: its bytes, attributes and times are reset.
  files_[key] = Node{std::move(data), attributes, 0, 0};
  ++changes;
  names_[key] = Normalized(path);
}

bool MemoryFileSystem::Has(const std::string& path) const {
  const std::string key = Key(path);
  return files_.count(key) || folders_.count(key);
}

const MemoryFileSystem::Node& MemoryFileSystem::File(const std::string& path) const {
  auto it = files_.find(Key(path));
  if (it == files_.end()) throw std::runtime_error("no file " + path);
  return it->second;
}

std::set<std::string> MemoryFileSystem::PathsBelow(const std::string& folder) const {
  const std::string prefix = Key(folder);
  std::set<std::string> paths;
  auto take = [&](const std::string& key) {
    // Matching on the prefix plus a separator keeps "c:\\ab" from counting as below "c:\\a". The
    // folder's own key is included too.
    if (key == prefix || key.rfind(prefix + "\\", 0) == 0) paths.insert(key);
  };
  for (const auto& [key, node] : files_) take(key);
  for (const auto& key : folders_) take(key);
  return paths;
}

bool MemoryFileSystem::ParentExists(const std::string& key) const {
  const std::string parent = ParentKey(key);
  // An empty parent means a top-level key such as "c:", which counts as present.
  return parent.empty() || folders_.count(parent);
}

bool MemoryFileSystem::SharingAllows(const std::string& key, const OpenMode& mode) const {
  for (const auto& [h, handle] : handles_) {
    if (handle.key != key) continue;
    // Each side must share what the other one does.
    if ((ShareNeededFor(mode.access) & ~handle.share) || (ShareNeededFor(handle.access) & ~mode.share)) return false;
  }
  return true;
}

MemoryFileSystem::Node* MemoryFileSystem::Find(const std::string& path) {
  auto it = files_.find(Key(path));
  return it == files_.end() ? nullptr : &it->second;
}

FileHandle MemoryFileSystem::Open(const std::string& path, const OpenMode& mode) {
  const std::string key = Key(path);
  // The checks run in a fixed order, so the first that fails decides the code: opening a read-only
  // file with kCreateNew and write access reports access denied, not file exists.
  if (folders_.count(key) || failOpen.count(key)) return Fail(kAccessDenied), kInvalidFile;
  if (!ParentExists(key)) return Fail(kPathNotFound), kInvalidFile;
  Node* node = Find(path);
  const bool writing = mode.access & file_access::kWrite;
  if (node && writing && (node->attributes & file_attr::kReadOnly)) return Fail(kAccessDenied), kInvalidFile;
  if (node && !SharingAllows(key, mode)) return Fail(kSharingViolation), kInvalidFile;
  switch (mode.disposition) {
    case file_disposition::kCreateNew:
      if (node) return Fail(kFileExists), kInvalidFile;
      break;
    case file_disposition::kOpenExisting:
    case file_disposition::kTruncateExisting:
      if (!node) return Fail(kFileNotFound), kInvalidFile;
      break;
    default: break;
  }
  // Counted only once every check has passed; a refused open leaves both counters alone.
  ++opens[key];
  if (!node || mode.disposition == file_disposition::kCreateAlways ||
      mode.disposition == file_disposition::kTruncateExisting)
    ++changes;
  if (!node) {
    files_[key] = Node{};
    names_[key] = Normalized(path);
    node = &files_[key];
    // Only the low 16 bits of the flags count as attributes, and kNormal is removed. If nothing
    // remains, the file gets kArchive. An existing file keeps its attributes, even under
    // kCreateAlways.
    node->attributes = mode.flagsAndAttributes & 0xFFFF & ~file_attr::kNormal;
    if (!node->attributes) node->attributes = file_attr::kArchive;
  } else if (mode.disposition == file_disposition::kCreateAlways ||
             mode.disposition == file_disposition::kTruncateExisting) {
    node->data.clear();
  }
  // Handle numbers start at 100 and only ever grow, so a closed handle's number is never given out
  // again.
  const FileHandle handle = nextHandle_++;
  handles_[handle] = Handle{key, mode.access, mode.share, 0};
  return handle;
}

std::int32_t MemoryFileSystem::Read(FileHandle file, void* buffer, std::uint32_t count) {
  auto it = handles_.find(file);
  if (it == handles_.end() || !(it->second.access & file_access::kRead)) return Fail(kInvalidHandle), -1;
  if (failRead.count(it->second.key)) return Fail(kAccessDenied), -1;
  // The largest request is recorded even when the read returns fewer bytes, or none.
  std::uint32_t& largest = largestRead[it->second.key];
  if (count > largest) largest = count;
  const std::string& data = files_[it->second.key].data;
  // After a seek past the end, the position exceeds the size; available clamps to 0 and the read
  // returns 0.
  const std::int64_t available = std::max<std::int64_t>(0, static_cast<std::int64_t>(data.size()) - it->second.position);
  const auto n = static_cast<std::uint32_t>(std::min<std::int64_t>(available, count));
  if (n) std::memcpy(buffer, data.data() + it->second.position, n);
  it->second.position += n;
  return static_cast<std::int32_t>(n);
}

std::int32_t MemoryFileSystem::Write(FileHandle file, const void* buffer, std::uint32_t count) {
  auto it = handles_.find(file);
  if (it == handles_.end() || !(it->second.access & file_access::kWrite)) return Fail(kInvalidHandle), -1;
  ++writes[it->second.key];
  std::string& data = files_[it->second.key].data;
  const auto end = static_cast<std::size_t>(it->second.position) + count;
  // Writing beyond the end fills the gap with zero bytes. A zero-byte write still counts in writes
  // and changes.
  if (data.size() < end) data.resize(end, '\0');
  std::memcpy(data.data() + it->second.position, buffer, count);
  it->second.position += count;
  ++changes;
  return static_cast<std::int32_t>(count);
}

// erase returns 1 only for a known handle; otherwise Fail sets the error and returns false.
bool MemoryFileSystem::Close(FileHandle file) { return handles_.erase(file) == 1 || Fail(kInvalidHandle); }

std::int64_t MemoryFileSystem::Seek(FileHandle file, std::int64_t distance, SeekOrigin origin) {
  auto it = handles_.find(file);
  if (it == handles_.end()) return Fail(kInvalidHandle), -1;
  if (failSeek.count(it->second.key)) return Fail(kAccessDenied), -1;
  std::int64_t base = 0;
  if (origin == SeekOrigin::Current) base = it->second.position;
  if (origin == SeekOrigin::End) base = static_cast<std::int64_t>(files_[it->second.key].data.size());
  // A target before the start fails and leaves the position where it was; a target past the end is
  // accepted.
  if (base + distance < 0) return Fail(kNegativeSeek), -1;
  it->second.position = base + distance;
  return it->second.position;
}

std::int64_t MemoryFileSystem::Size(FileHandle file) {
  auto it = handles_.find(file);
  if (it == handles_.end()) return Fail(kInvalidHandle), -1;
  return static_cast<std::int64_t>(files_[it->second.key].data.size());
}

bool MemoryFileSystem::Truncate(FileHandle file) {
  auto it = handles_.find(file);
  if (it == handles_.end() || !(it->second.access & file_access::kWrite)) return Fail(kInvalidHandle);
  // The file takes the handle's position as its size, growing with zero bytes if the position lies
  // past the end.
  files_[it->second.key].data.resize(static_cast<std::size_t>(it->second.position), '\0');
  ++changes;
  return true;
}

bool MemoryFileSystem::SetTimes(FileHandle file, std::uint64_t creation, std::uint64_t lastWrite) {
  auto it = handles_.find(file);
  if (it == handles_.end() || !(it->second.access & file_access::kWrite)) return Fail(kInvalidHandle);
  files_[it->second.key].created = creation;
  files_[it->second.key].written = lastWrite;
  return true;
}

bool MemoryFileSystem::FileExists(const std::string& path) { return files_.count(Key(path)) > 0; }

bool MemoryFileSystem::DirectoryExists(const std::string& path) { return folders_.count(Key(path)) > 0; }

bool MemoryFileSystem::CreateDirectory(const std::string& path) {
  const std::string key = Key(path);
  if (key.empty()) return Fail(kPathNotFound);  // as CreateDirectoryA("") fails
  if (failCreateDirectory.count(key)) return Fail(kAccessDenied);
  // A file of that name blocks the folder as well.
  if (folders_.count(key) || files_.count(key)) return Fail(kAlreadyExists);
  if (!ParentExists(key)) return Fail(kPathNotFound);
  folders_.insert(key);
  names_[key] = Normalized(path);
  return true;
}

bool MemoryFileSystem::CreatePrivateDirectory(const std::string& path) {
  if (!CreateDirectory(path)) return false;
  // The key is taken again here, so privateFolders holds the folded form.
  privateFolders.insert(Key(path));
  return true;
}

bool MemoryFileSystem::RemoveDirectory(const std::string& path) {
  const std::string key = Key(path);
  if (!folders_.count(key)) return Fail(kFileNotFound);
  // PathsBelow counts the folder itself, so more than one entry means something is inside it.
  if (PathsBelow(path).size() > 1) return Fail(kDirNotEmpty);
  folders_.erase(key);
  return true;
}

bool MemoryFileSystem::DeleteFile(const std::string& path) {
  Node* node = Find(path);
  if (!node) return Fail(kFileNotFound);
  // A read-only file is refused before open handles are looked at.
  if (node->attributes & file_attr::kReadOnly) return Fail(kAccessDenied);
  const std::string key = Key(path);
  // No handle of the program shares deleting.
  for (const auto& [h, handle] : handles_)
    if (handle.key == key) return Fail(kSharingViolation);
  files_.erase(key);
  ++changes;
  return true;
}

bool MemoryFileSystem::RenameFile(const std::string& from, const std::string& to) {
  const std::string key = Key(from), target = Key(to);
  auto it = files_.find(key);
  if (it == files_.end()) return Fail(kFileNotFound);
  // The target is never overwritten; the node's attributes and times move with it.
  if (files_.count(target) || folders_.count(target)) return Fail(kAlreadyExists);
  if (!ParentExists(target)) return Fail(kPathNotFound);
  for (const auto& [h, handle] : handles_)
    if (handle.key == key) return Fail(kSharingViolation);
  Node node = std::move(it->second);
  files_.erase(it);
  files_[target] = std::move(node);
  names_[target] = Normalized(to);
  ++changes;
  return true;
}

std::optional<std::uint32_t> MemoryFileSystem::GetAttributes(const std::string& path) {
  const std::string key = Key(path);
  // The reparse bit is reported only for folders; files give their stored attributes.
  if (folders_.count(key)) return file_attr::kDirectory | (reparsePoints.count(Key(path)) ? kReparsePointAttribute : 0u);
  if (Node* node = Find(path)) return node->attributes;
  Fail(kFileNotFound);
  return std::nullopt;
}

bool MemoryFileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  Node* node = Find(path);
  if (!node) return Fail(kFileNotFound);
  // Zero is stored as kNormal, so a file never has empty attributes.
  node->attributes = attributes ? attributes : file_attr::kNormal;
  return true;
}

namespace {
// "*" and "?" as the system matches them, without regard to case; "*.*"
// matches every name.
bool Matches(const std::string& name, const std::string& pattern) {
  // This shortcut lets "*.*" match names with no dot too, which the loop below would not.
  if (pattern == "*.*" || pattern == "*") return true;
  std::size_t n = 0, p = 0, star = std::string::npos, mark = 0;
  auto same = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); };
  while (n < name.size()) {
    // Greedy matching with backtracking: on a mismatch, the pattern returns to just after the last
    // "*", and the name to one past where that star began. Against "?.t*", "a.txt" passes "?", "."
    // and "t", the star records its place, and the trailing stars are skipped to give true.
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}
}  // namespace

std::vector<DirEntry> MemoryFileSystem::List(const std::string& pattern) {
  // With no separator, cut is npos and cut + 1 wraps to 0, so the whole pattern serves as both
  // folder and name pattern.
  const std::size_t cut = pattern.find_last_of('\\');
  const std::string folder = Key(pattern.substr(0, cut));
  const std::string namePattern = pattern.substr(cut + 1);
  std::vector<DirEntry> entries;
  if (!folders_.count(folder)) return entries;
  auto name = [](const std::string& stored) { return stored.substr(stored.find_last_of("\\/") + 1); };
  auto add = [&](const std::string& entryName, std::uint32_t attributes) {
    if (Matches(entryName, namePattern)) entries.push_back({entryName, attributes});
  };
  // "." and ".." appear only if the pattern matches them, and they stay ahead of the sorted part
  // that starts at first.
  add(".", file_attr::kDirectory);
  add("..", file_attr::kDirectory);
  const std::size_t first = entries.size();
  for (const auto& key : folders_)
    if (ParentKey(key) == folder && key != folder) add(name(names_[key]), file_attr::kDirectory);
  for (const auto& [key, node] : files_)
    if (ParentKey(key) == folder) add(name(names_[key]), node.attributes);
  // Folders among files, in the order of their names' capitals.
  auto capitals = [](const std::string& text) {
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(FakeSystemQueries::Upper1252(static_cast<unsigned char>(c)));
    return std::vector<unsigned char>(upper.begin(), upper.end());
  };
  // Bytes compare as unsigned after Upper1252, so a name starting with '_' (0x5F) sorts after one
  // whose capital is 'Z' (0x5A).
  std::sort(entries.begin() + static_cast<std::ptrdiff_t>(first), entries.end(),
            [&](const DirEntry& x, const DirEntry& y) { return capitals(x.name) < capitals(y.name); });
  return entries;
}

std::optional<std::uint64_t> MemoryFileSystem::LocalDosTimeToFileTime(std::uint16_t date, std::uint16_t time) {
  // The day sits in bits 0 to 4 and the month in bits 5 to 8; date 0x5021 gives month 1 and day 1.
  if (((date >> 5) & 15) == 0 || (date & 31) == 0) return std::nullopt;  // month or day 0
  // A simple, monotonic encoding is enough for the tests: they compare
  // against this same function.
  const std::uint64_t local = (static_cast<std::uint64_t>(date) << 16 | time) * 10000000ull;
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(local) - localOffset);
}

std::string MemoryFileSystem::FullPath(const std::string& path) {
  // A drive-qualified path is returned as given, without normalizing; anything else, even one
  // starting with "\\", is put under currentFolder.
  if (path.size() >= 2 && path[1] == ':') return path;
  return currentFolder + "\\" + path;
}

// The inverse of LocalDosTimeToFileTime's encoding above.
std::optional<std::uint32_t> MemoryFileSystem::LastWriteDosTime(const std::string& path) {
  if (!FileExists(path)) return std::nullopt;
  const std::int64_t local = static_cast<std::int64_t>(File(path).written) + localOffset;
  const std::uint64_t dos = static_cast<std::uint64_t>(local) / 10000000ull;
  // Integer division drops any part below one second. The date now sits in the upper half, so the
  // month is read at bit 21 and the day at bit 16; a non-positive local time, more than 32 bits,
  // or a zero month or day gives no value.
  if (local <= 0 || dos > 0xFFFFFFFFull || ((dos >> 21) & 15) == 0 || ((dos >> 16) & 31) == 0) return std::nullopt;
  return static_cast<std::uint32_t>(dos);
}

void MemoryFileSystem::SetDosTime(const std::string& path, std::uint16_t date, std::uint16_t time) {
  const std::optional<std::uint64_t> utc = LocalDosTimeToFileTime(date, time);
  // File throws for a missing path; an invalid date leaves the stored time unchanged.
  if (utc) const_cast<Node&>(File(path)).written = *utc;
}

}  // namespace qz::test
