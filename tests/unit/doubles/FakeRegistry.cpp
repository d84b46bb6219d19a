/*
 * Keeps registry keys in one map keyed by view, root and lower-case cleaned path, so lookups
 * ignore case and backslash doubling. Each key holds its values by lower-case name and keeps the
 * spelling first used. The test helpers Set, SetValue, MakeKey, Get and Has skip the denial list
 * and the counters. The interface writes check first that the key exists, then the denial list,
 * and report failures through Fails into lastError. Id alone decides the 64-bit split, so every
 * lookup, creation and deletion lands in the matching copy.
 */
#include "doubles/FakeRegistry.h"

#include <algorithm>
#include <tuple>

namespace qz::test {

std::string FakeRegistry::Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Trailing and doubled backslashes name the same key.
  std::string clean;
  for (char c : text)
    if (!(c == '\\' && (clean.empty() || clean.back() == '\\'))) clean += c;
  while (!clean.empty() && clean.back() == '\\') clean.pop_back();
  return clean;
}

FakeRegistry::KeyId FakeRegistry::Id(RegistryRoot root, const std::string& key, RegistryView view) const {
  const std::string path = Lower(key);
  // Only HKLM Software and below splits, and only when sixtyFourBit is set. On a 64-bit system,
  // Wide64 on HKLM\SOFTWARE\Foo gives view 1 and Own gives 0, while Wide64 on an HKCU key still
  // gives 0, the shared copy; the prefix test keeps softwarex out.
  const bool redirected = sixtyFourBit && root == RegistryRoot::LocalMachine &&
                          (path == "software" || path.rfind("software\\", 0) == 0);
  const int viewId = redirected && view == RegistryView::Wide64 ? 1 : 0;
  return {viewId, root, path};
}

const FakeRegistry::Key* FakeRegistry::Find(RegistryRoot root, const std::string& key, RegistryView view) const {
  auto it = keys_.find(Id(root, key, view));
  return it == keys_.end() ? nullptr : &it->second;
}

FakeRegistry::Key* FakeRegistry::Find(RegistryRoot root, const std::string& key, RegistryView view) {
  auto it = keys_.find(Id(root, key, view));
  return it == keys_.end() ? nullptr : &it->second;
}

// Walks the key level by level and creates each prefix with its spelling as given, skipping empty
// levels left by doubled backslashes. For A\B it makes A, then A\B; an empty key leaves path empty
// and returns the entry for the root path itself.
FakeRegistry::Key& FakeRegistry::Make(RegistryRoot root, const std::string& key, RegistryView view) {
  // Every level from the outermost, as the system creates the missing ones.
  std::string path;
  std::size_t start = 0;
  while (start <= key.size()) {
    std::size_t end = key.find('\\', start);
    if (end == std::string::npos) end = key.size();
    const std::string level = key.substr(start, end - start);
    if (!level.empty()) {
      path += (path.empty() ? "" : "\\") + level;
      Key& k = keys_[Id(root, path, view)];
      // An existing key keeps the spelling it was first created with.
      if (k.name.empty()) k.name = level;
    }
    start = end + 1;
  }
  return keys_[Id(root, path, view)];
}

std::uint32_t FakeRegistry::Denied(RegistryRoot root, const std::string& key) const {
  const std::string path = Lower(key);
  // The first matching entry in map order wins, and the view is ignored. The prefix test adds a
  // backslash, so denying software\a does not deny software\ab.
  for (const auto& [where, code] : denied_)
    if (where.first == root && (path == where.second || path.rfind(where.second + "\\", 0) == 0)) return code;
  return 0;
}

void FakeRegistry::Set(RegistryRoot root, const std::string& key, const std::string& value, const std::string& text,
                       RegistryView view) {
  SetValue(root, key, value, StringValue(text), view);
}

void FakeRegistry::SetValue(RegistryRoot root, const std::string& key, const std::string& value,
                            const RegistryValue& data, RegistryView view) {
  Key& k = Make(root, key, view);
  // Writing "Path" and then "PATH" gives one entry: the name stays Path and the data is replaced.
  StoredValue& stored = k.values[Lower(value)];
  if (stored.name.empty()) stored.name = value;
  stored.data = data;
}

void FakeRegistry::MakeKey(RegistryRoot root, const std::string& key, RegistryView view) { Make(root, key, view); }

std::optional<RegistryValue> FakeRegistry::Get(RegistryRoot root, const std::string& key, const std::string& value,
                                               RegistryView view) const {
  const Key* k = Find(root, key, view);
  if (!k) return std::nullopt;
  auto it = k->values.find(Lower(value));
  if (it == k->values.end()) return std::nullopt;
  return it->second.data;
}

bool FakeRegistry::Has(RegistryRoot root, const std::string& key, RegistryView view) const {
  return Find(root, key, view) != nullptr;
}

std::optional<std::string> FakeRegistry::ReadString(RegistryRoot root, const std::string& key,
                                                    const std::string& value) {
  const std::optional<RegistryValue> data = ReadValue(root, key, value, RegistryView::Own);
  return data ? AsString(*data) : std::nullopt;
}

bool FakeRegistry::KeyExists(RegistryRoot root, const std::string& key) {
  return KeyExistsIn(root, key, RegistryView::Own);
}

std::optional<RegistryValue> FakeRegistry::ReadValue(RegistryRoot root, const std::string& key,
                                                     const std::string& value, RegistryView view) {
  // Counted here and not in Get, so assertions made through Get do not move reads.
  ++reads;
  return Get(root, key, value, view);
}

bool FakeRegistry::KeyExistsIn(RegistryRoot root, const std::string& key, RegistryView view) {
  return Has(root, key, view);
}

std::optional<std::vector<std::string>> FakeRegistry::SubKeys(RegistryRoot root, const std::string& key,
                                                              RegistryView view) {
  if (!Has(root, key, view)) return std::nullopt;
  const auto [viewId, r, path] = Id(root, key, view);
  std::vector<std::pair<std::string, std::string>> children;  // (lower, as created)
  for (const auto& [id, k] : keys_) {
    const auto& [v, kr, kpath] = id;
    // Takes direct children only: same view and root, and a longer path. For parent software,
    // software\a counts, while software\a\b (another backslash after the prefix) and softwarex (no
    // prefix) do not.
    if (v != viewId || kr != r || kpath.size() <= path.size()) continue;
    const std::string prefix = path.empty() ? "" : path + "\\";
    if (kpath.rfind(prefix, 0) != 0 || kpath.find('\\', prefix.size()) != std::string::npos) continue;
    children.emplace_back(kpath.substr(prefix.size()), k.name);
  }
  // Sorting by the lower-case name makes the order ignore case, yet the returned names keep their
  // creation spelling.
  std::sort(children.begin(), children.end());
  std::vector<std::string> names;
  for (const auto& [lower, name] : children) names.push_back(name);
  return names;
}

bool FakeRegistry::CreateKey(RegistryRoot root, const std::string& key) {
  // An existing key succeeds even below a denied one; only a creation that would add something is
  // denied.
  if (Has(root, key, RegistryView::Own)) return true;
  if (const std::uint32_t code = Denied(root, key)) return Fails(code);
  Make(root, key, RegistryView::Own);
  return true;
}

bool FakeRegistry::WriteValue(RegistryRoot root, const std::string& key, const std::string& value,
                              const RegistryValue& data) {
  // A missing key fails with 2 before the denial is consulted, so the order of these checks
  // decides which code a test sees.
  if (!Has(root, key, RegistryView::Own)) return Fails(2);
  if (const std::uint32_t code = Denied(root, key)) return Fails(code);
  ++writes;
  SetValue(root, key, value, data);
  return true;
}

bool FakeRegistry::DeleteValue(RegistryRoot root, const std::string& key, const std::string& value) {
  Key* k = Find(root, key, RegistryView::Own);
  if (!k) return Fails(2);
  if (const std::uint32_t code = Denied(root, key)) return Fails(code);
  // A missing value also fails with 2; the short-circuit calls Fails only when nothing was erased.
  return k->values.erase(Lower(value)) > 0 || Fails(2);
}

bool FakeRegistry::DeleteKey(RegistryRoot root, const std::string& key) {
  // The root path itself, empty after cleaning, is refused without setting lastError.
  if (Lower(key).empty()) return false;
  if (!Has(root, key, RegistryView::Own)) return Fails(2);
  if (const std::uint32_t code = Denied(root, key)) return Fails(code);
  const auto [viewId, r, path] = Id(root, key, RegistryView::Own);
  // Removes the key and every descendant in the same view and root; on a 64-bit system the other
  // view's copy stays.
  for (auto it = keys_.begin(); it != keys_.end();) {
    const auto& [v, kr, kpath] = it->first;
    const bool below = v == viewId && kr == r && (kpath == path || kpath.rfind(path + "\\", 0) == 0);
    it = below ? keys_.erase(it) : std::next(it);
  }
  return true;
}

std::optional<std::vector<std::string>> FakeRegistry::ValueNames(RegistryRoot root, const std::string& key) {
  const Key* k = Find(root, key, RegistryView::Own);
  if (!k) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& [lower, value] : k->values) names.push_back(value.name);
  return names;
}

std::string FakeRegistry::Dump() const {
  std::string text;
  // Map order is view, then root as its number, then lower-case path; values follow in lower-case
  // name order.
  for (const auto& [id, key] : keys_) {
    text += std::to_string(std::get<0>(id)) + " " + std::to_string(static_cast<int>(std::get<1>(id))) + " " +
            std::get<2>(id) + "\n";
    for (const auto& [lower, value] : key.values)
      text += "  " + value.name + " " + std::to_string(value.data.type) + " " + value.data.data + "\n";
  }
  return text;
}

}  // namespace qz::test
