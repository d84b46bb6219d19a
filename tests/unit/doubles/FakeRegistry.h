#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace qz::test {

// The registry in memory, answering as the system's does: key and value
// names without regard to case, creating a key makes its missing parents,
// sub-keys listed in the order of their names without regard to case (as a
// hive keeps them). On "64-bit Windows" (sixtyFourBit) the keys below
// HKLM\Software exist once in the program's own (32-bit) view and once in the
// 64-bit view; everything else is shared. Writes below a denied key fail, as
// they do for a user without the right.
class FakeRegistry : public IRegistry {
 public:
  // Convenience for tests: makes the key and writes a REG_SZ value.
  void Set(RegistryRoot root, const std::string& key, const std::string& value, const std::string& text,
           RegistryView view = RegistryView::Own);
  void SetValue(RegistryRoot root, const std::string& key, const std::string& value, const RegistryValue& data,
                RegistryView view = RegistryView::Own);
  void MakeKey(RegistryRoot root, const std::string& key, RegistryView view = RegistryView::Own);
  // The value as stored, for assertions; nullopt when missing.
  std::optional<RegistryValue> Get(RegistryRoot root, const std::string& key, const std::string& value,
                                   RegistryView view = RegistryView::Own) const;
  bool Has(RegistryRoot root, const std::string& key, RegistryView view = RegistryView::Own) const;
  // Writes, creations and deletions at or below this key fail with the
  // system's code (ERROR_ACCESS_DENIED unless another is given).
  void DenyWrites(RegistryRoot root, const std::string& key, std::uint32_t code = 5) {
    denied_[{root, Lower(key)}] = code;
  }
  void Clear() { keys_.clear(); }
  // Every key and value with its type and data, one a line, in a fixed
  // order: two states compare as texts.
  std::string Dump() const;

  std::optional<std::string> ReadString(RegistryRoot root, const std::string& key, const std::string& value) override;
  bool KeyExists(RegistryRoot root, const std::string& key) override;
  std::optional<RegistryValue> ReadValue(RegistryRoot root, const std::string& key, const std::string& value,
                                         RegistryView view) override;
  bool KeyExistsIn(RegistryRoot root, const std::string& key, RegistryView view) override;
  std::optional<std::vector<std::string>> SubKeys(RegistryRoot root, const std::string& key,
                                                  RegistryView view) override;
  bool CreateKey(RegistryRoot root, const std::string& key) override;
  bool WriteValue(RegistryRoot root, const std::string& key, const std::string& value,
                  const RegistryValue& data) override;
  bool DeleteValue(RegistryRoot root, const std::string& key, const std::string& value) override;
  bool DeleteKey(RegistryRoot root, const std::string& key) override;
  std::optional<std::vector<std::string>> ValueNames(RegistryRoot root, const std::string& key) override;
  std::uint32_t LastError() override { return lastError; }

  // The code of the last failing write, creation or deletion: the denial's,
  // or ERROR_FILE_NOT_FOUND (2) for a key that is not there, as the system's.
  std::uint32_t lastError = 0;
  bool sixtyFourBit = false;
  int reads = 0;   // value reads of every kind
  int writes = 0;  // values written

 private:
  struct StoredValue {
    std::string name;  // as first written
    RegistryValue data;
  };
  struct Key {
    std::string name;                           // the last level as first created
    std::map<std::string, StoredValue> values;  // by lower-case name
  };
  // (view, root, lower-case path) of an existing key.
  using KeyId = std::tuple<int, RegistryRoot, std::string>;

  static std::string Lower(std::string text);
  KeyId Id(RegistryRoot root, const std::string& key, RegistryView view) const;
  const Key* Find(RegistryRoot root, const std::string& key, RegistryView view) const;
  Key* Find(RegistryRoot root, const std::string& key, RegistryView view);
  Key& Make(RegistryRoot root, const std::string& key, RegistryView view);
  // The code a write at the key fails with; 0 when it is not denied.
  std::uint32_t Denied(RegistryRoot root, const std::string& key) const;
  bool Fails(std::uint32_t code) {
    lastError = code;
    return false;
  }

  std::map<KeyId, Key> keys_;
  std::map<std::pair<RegistryRoot, std::string>, std::uint32_t> denied_;
};

}  // namespace qz::test
