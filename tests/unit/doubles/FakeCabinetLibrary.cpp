#include "doubles/FakeCabinetLibrary.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <optional>

#include "doubles/MemoryFileSystem.h"
#include "platform/FdiOpenFlags.h"
#include "platform/OsError.h"

namespace qz::test {

namespace {
constexpr const char* kMagic = "QZFAKECAB\n";

bool ReadLine(const std::string& text, std::size_t& at, std::string& line) {
  const std::size_t end = text.find('\n', at);
  if (end == std::string::npos) return false;
  line = text.substr(at, end - at);
  at = end + 1;
  return true;
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(separator, start);
    parts.push_back(line.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// A decimal number of at most nine digits; anything else is damage.
std::optional<std::uint32_t> Number(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return value;
}

// The attribute bit that asks for the file to be run after extraction.
constexpr std::uint16_t kExecuteAttribute = 0x40;
// Bytes after the library's 256-byte path buffer, to see a write past it.
constexpr std::size_t kGuardBytes = 64;
constexpr char kGuard = '\x5A';
}  // namespace

std::string FakeCabinet::Serialize() const {
  std::string text = kMagic;
  text += next + "\n";
  for (const FakeEntry& e : entries) {
    text += std::to_string(e.kind) + "|" + e.name + "|" + std::to_string(e.attributes) + "|" + std::to_string(e.date) +
            "|" + std::to_string(e.time) + "|" + std::to_string(e.data.size()) + "\n" + e.data;
  }
  return text;
}

FdiContext FakeCabinetLibrary::Create(FdiErrorRecord& errors) {
  if (failBinding) throw EOSError(126, "The specified module could not be found");
  ++creates;
  errors_ = &errors;
  return &context_;
}

bool FakeCabinetLibrary::Destroy(FdiContext) {
  ++destroys;
  return !failDestroy;
}

bool FakeCabinetLibrary::Fail(int code) {
  errors_->code = code;
  errors_->flag = 1;
  return false;
}

bool FakeCabinetLibrary::Copy(FdiContext, const std::string& cabinetName, const std::string& cabinetFolder,
                              IFdiNotifySink& sink, void* userData) {
  passes.push_back(cabinetName);
  const std::string path = cabinetFolder + cabinetName;
  // The cabinet is opened as the system's library opens it, read-only and
  // sharing reading alone, unless its handle is lent.
  if (loan_ != kInvalidFile && MemoryFileSystem::SamePath(path, loanPath_)) {
    ++lentOpens;
  } else {
    const FileHandle cabinet = files_.Open(path, MapFdiOpenFlags(fdi_oflag::kBinary));
    if (cabinet == kInvalidFile) {
      lastOsError_ = files_.LastError();
      return Fail(FDIERROR_CABINET_NOT_FOUND);
    }
    files_.Close(cabinet);
  }
  const std::string text = files_.Data(path);
  std::size_t at = std::strlen(kMagic);
  std::string next;
  if (text.compare(0, at, kMagic) != 0 || !ReadLine(text, at, next)) return Fail(FDIERROR_NOT_A_CABINET);

  // The library's own buffers: names of up to 255 characters, and a path
  // buffer that the next-cabinet hook may rewrite, followed by guard bytes.
  char name[kFdiNextCabinetPathSize], nextName[kFdiNextCabinetPathSize];
  char folder[kFdiNextCabinetPathSize + kGuardBytes];
  auto notify = [&](FdiNotificationType type, FdiNotification& n) {
    n.pv = userData;
    return sink.Notify(type, n);
  };
  std::snprintf(nextName, sizeof nextName, "%s", next.c_str());
  std::memset(folder, kGuard, sizeof folder);
  std::snprintf(folder, kFdiNextCabinetPathSize, "%s", cabinetFolder.c_str());
  FdiNotification info;
  info.psz1 = nextName;
  info.psz2 = const_cast<char*>("");
  info.psz3 = folder;
  if (notify(fdintCABINET_INFO, info) == -1) return Fail(FDIERROR_USER_ABORT);

  std::string header;
  while (at < text.size()) {
    if (!ReadLine(text, at, header)) return Fail(FDIERROR_CORRUPT_CABINET);
    const auto fields = Split(header, '|');
    if (fields.size() != 6) return Fail(FDIERROR_CORRUPT_CABINET);
    const auto kind = Number(fields[0]);
    const auto attributes = Number(fields[2]), date = Number(fields[3]), time = Number(fields[4]);
    const auto size = Number(fields[5]);
    if (!kind || *kind > FakeEntry::ContinuedFromPrevious || !attributes || *attributes > 0xFFFF || !date ||
        *date > 0xFFFF || !time || *time > 0xFFFF || !size || *size > text.size() - at)
      return Fail(FDIERROR_CORRUPT_CABINET);
    const std::string data = text.substr(at, *size);
    at += *size;
    std::snprintf(name, sizeof name, "%s", fields[1].c_str());

    FdiNotification n;
    n.psz1 = name;
    n.cb = static_cast<std::int32_t>(*size);
    n.attribs = static_cast<std::uint16_t>(*attributes);
    n.date = static_cast<std::uint16_t>(*date);
    n.time = static_cast<std::uint16_t>(*time);
    if (*kind == FakeEntry::ContinuedFromPrevious) {
      n.psz2 = const_cast<char*>("");
      n.psz3 = const_cast<char*>("");
      if (notify(fdintPARTIAL_FILE, n) == -1) return Fail(FDIERROR_USER_ABORT);
      continue;
    }
    const std::intptr_t handle = notify(fdintCOPY_FILE, n);
    if (handle == -1) return Fail(FDIERROR_USER_ABORT);
    if (handle == 0) continue;
    // On a failure from here on the library closes the file it was writing,
    // as the real one does through its close callback.
    auto failOpen = [&](int code) {
      files_.Close(handle);
      return Fail(code);
    };
    if (files_.Write(handle, data.data(), static_cast<std::uint32_t>(data.size())) != static_cast<int>(data.size()))
      return failOpen(FDIERROR_TARGET_FILE);
    if (*kind == FakeEntry::ContinuesIntoNext) {
      FdiNotification more;
      std::snprintf(nextName, sizeof nextName, "%s", next.c_str());
      more.psz1 = nextName;
      more.psz2 = const_cast<char*>("");
      more.psz3 = folder;
      more.fdie = files_.FileExists(cabinetFolder + next) ? FDIERROR_NONE : FDIERROR_CABINET_NOT_FOUND;
      if (notify(fdintNEXT_CABINET, more) == -1) return failOpen(FDIERROR_USER_ABORT);
      // The library copies the path up to its terminating NUL, which must
      // lie inside the buffer; nothing may have been written beyond it.
      if (!std::memchr(folder, '\0', kFdiNextCabinetPathSize) ||
          std::any_of(folder + kFdiNextCabinetPathSize, folder + sizeof folder, [](char c) { return c != kGuard; })) {
        ++bufferOverruns;
        return failOpen(FDIERROR_WRONG_CABINET);
      }
      if (!files_.FileExists(std::string(folder) + next)) return failOpen(FDIERROR_CABINET_NOT_FOUND);
    }
    // The run-after-extraction mark travels in cb, as the library sends it.
    n.cb = (*attributes & kExecuteAttribute) ? 1 : 0;
    n.hf = handle;
    if (notify(fdintCLOSE_FILE_INFO, n) == -1) return Fail(FDIERROR_USER_ABORT);
  }
  return true;
}

}  // namespace qz::test
