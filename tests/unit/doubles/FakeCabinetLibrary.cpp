#include "doubles/FakeCabinetLibrary.h"

#include <cstring>

#include "doubles/MemoryFileSystem.h"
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
  if (!files_.FileExists(path)) return Fail(FDIERROR_CABINET_NOT_FOUND);
  const std::string text = files_.Data(path);
  std::size_t at = std::strlen(kMagic);
  std::string next;
  if (text.compare(0, at, kMagic) != 0 || !ReadLine(text, at, next)) return Fail(FDIERROR_NOT_A_CABINET);

  char name[256], folder[256], nextName[256];
  auto notify = [&](FdiNotificationType type, FdiNotification& n) {
    n.pv = userData;
    return sink.Notify(type, n);
  };
  std::snprintf(nextName, sizeof nextName, "%s", next.c_str());
  std::snprintf(folder, sizeof folder, "%s", cabinetFolder.c_str());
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
    const auto kind = static_cast<FakeEntry::Kind>(std::stoi(fields[0]));
    const std::size_t size = std::stoul(fields[5]);
    if (at + size > text.size()) return Fail(FDIERROR_CORRUPT_CABINET);
    const std::string data = text.substr(at, size);
    at += size;
    std::snprintf(name, sizeof name, "%s", fields[1].c_str());

    FdiNotification n;
    n.psz1 = name;
    n.cb = static_cast<std::int32_t>(size);
    n.attribs = static_cast<std::uint16_t>(std::stoi(fields[2]));
    n.date = static_cast<std::uint16_t>(std::stoi(fields[3]));
    n.time = static_cast<std::uint16_t>(std::stoi(fields[4]));
    if (kind == FakeEntry::ContinuedFromPrevious) {
      n.psz2 = const_cast<char*>("");
      n.psz3 = const_cast<char*>("");
      if (notify(fdintPARTIAL_FILE, n) == -1) return Fail(FDIERROR_USER_ABORT);
      continue;
    }
    const std::intptr_t handle = notify(fdintCOPY_FILE, n);
    if (handle == -1) return Fail(FDIERROR_USER_ABORT);
    if (handle == 0) continue;
    if (files_.Write(handle, data.data(), static_cast<std::uint32_t>(data.size())) != static_cast<int>(data.size()))
      return Fail(FDIERROR_TARGET_FILE);
    if (kind == FakeEntry::ContinuesIntoNext) {
      FdiNotification more;
      std::snprintf(nextName, sizeof nextName, "%s", next.c_str());
      more.psz1 = nextName;
      more.psz2 = const_cast<char*>("");
      more.psz3 = folder;
      more.fdie = files_.FileExists(cabinetFolder + next) ? FDIERROR_NONE : FDIERROR_CABINET_NOT_FOUND;
      if (notify(fdintNEXT_CABINET, more) == -1) return Fail(FDIERROR_USER_ABORT);
      if (!files_.FileExists(std::string(folder) + next)) return Fail(FDIERROR_CABINET_NOT_FOUND);
    }
    n.cb = 0;
    n.hf = handle;
    if (notify(fdintCLOSE_FILE_INFO, n) == -1) return Fail(FDIERROR_USER_ABORT);
  }
  return true;
}

}  // namespace qz::test
