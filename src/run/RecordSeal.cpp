/*
 * Stores, checks and removes one digest per uninstall record, each a value in one registry key
 * under HKEY_LOCAL_MACHINE. All three operations name the value through CanonicalPath, so
 * different spellings of one path meet the same value. Deleting the last seal also prunes the
 * emptied key and then our own key.
 */
#include "run/RecordSeal.h"

#include "platform/Digest.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/System.h"

namespace qz {

namespace {

constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;
constexpr const char* kOwnKey = "SOFTWARE\\qzsetup";

std::string SealName(IFileSystem& files, ISystem& system, const std::string& recordPath) {
  return CanonicalPath(files, system, recordPath);
}

}  // namespace

std::string CanonicalPath(IFileSystem& files, ISystem& system, const std::string& path) {
  std::string canonical = system.UpperCase(files.LongPath(path));
  for (char& c : canonical)
    if (c == '/') c = '\\';
  while (canonical.size() > 2 && canonical.back() == '\\') canonical.pop_back();
  return canonical;
}

std::optional<std::string> SealText(IDigest& digest, std::string_view bytes) {
  const std::optional<Sha256Digest> sum = digest.Sha256(bytes);
  if (!sum) return std::nullopt;
  constexpr char kHex[] = "0123456789abcdef";
  std::string text(2 * sum->size(), '0');
  for (std::size_t i = 0; i < sum->size(); ++i) {
    // Each byte becomes two lower-case hex digits, high nibble first: 0x3A gives "3a".
    text[2 * i] = kHex[(*sum)[i] >> 4];
    text[2 * i + 1] = kHex[(*sum)[i] & 0xF];
  }
  return text;
}

bool WriteRecordSeal(IFileSystem& files, ISystem& system, IDigest& digest, IRegistry& registry,
                     const std::string& recordPath, std::string_view bytes) {
  const std::optional<std::string> seal = SealText(digest, bytes);
  // Short-circuit order: no key is created when the digest fails, and no value is written when the
  // key cannot be made.
  return seal && registry.CreateKey(kMachine, kRecordSealKey) &&
         registry.WriteValue(kMachine, kRecordSealKey, SealName(files, system, recordPath), StringValue(*seal));
}

SealState CheckRecordSeal(IFileSystem& files, ISystem& system, IDigest& digest, IRegistry& registry,
                          const std::string& recordPath, std::string_view bytes) {
  const std::optional<std::string> seal = registry.ReadString(kMachine, kRecordSealKey, SealName(files, system, recordPath));
  if (!seal) return SealState::Missing;
  const std::optional<std::string> now = SealText(digest, bytes);
  // A digest that cannot be made now counts as Differs, not Missing, since only an absent registry
  // value means no seal.
  return now && *now == *seal ? SealState::Matches : SealState::Differs;
}

void DeleteRecordSeal(IFileSystem& files, ISystem& system, IRegistry& registry, const std::string& recordPath) {
  registry.DeleteValue(kMachine, kRecordSealKey, SealName(files, system, recordPath));
  // The key goes with its last seal; our key with its last sub-key.
  const std::optional<std::vector<std::string>> left = registry.ValueNames(kMachine, kRecordSealKey);
  // Stops when a listing fails or anything remains, so a failed listing leaves the key in place
  // rather than deleting it unseen.
  if (!left || !left->empty()) return;
  const std::optional<std::vector<std::string>> keys = registry.SubKeys(kMachine, kRecordSealKey, RegistryView::Own);
  if (!keys || !keys->empty()) return;
  registry.DeleteKey(kMachine, kRecordSealKey);
  const std::optional<std::vector<std::string>> others = registry.SubKeys(kMachine, kOwnKey, RegistryView::Own);
  const std::optional<std::vector<std::string>> values = registry.ValueNames(kMachine, kOwnKey);
  if (others && others->empty() && values && values->empty()) registry.DeleteKey(kMachine, kOwnKey);
}

}  // namespace qz
