// Undoing the INI values, registry values and registry keys.
#include <algorithm>

#include "run/ActionFields.h"
#include "undo/RegistrySafety.h"
#include "undo/Undo.h"

namespace qz {

namespace {

// A registry key of the record, with the root both as written and as resolved.
struct RecordedKey {
  std::string rootName;  // as the record writes it
  RegistryRoot root;
  std::string path;

  std::string Shown() const { return rootName + "\\" + path; }
  // Counts levels by backslashes, treating a run of backslashes as one separator: "Software\\A\\B"
  // is 3, an empty path 0.
  std::size_t Depth() const {
    std::size_t levels = path.empty() ? 0 : 1;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
      if (path[i] == '\\' && path[i + 1] != '\\') ++levels;
    return levels;
  }
};

// A registry entry's root and key; the key loses its trailing "\".
RecordedKey KeyOf(const std::vector<std::string>& fields) {
  // A missing key field gives an empty path, which UndoRegistryValues refuses.
  std::string path = fields.size() > 1 ? fields[1] : std::string();
  while (!path.empty() && path.back() == '\\') path.pop_back();
  // fields[0] always exists, since RecordFields returns at least one field.
  return RecordedKey{fields[0], RootOf(fields[0]), path};
}

}  // namespace

void UndoIniValues(const UndoContext& undo) {
  const UndoServices& s = undo.services;
  for (const std::string& entry : undo.NewestFirst(RecordList::INIValues)) {
    const std::vector<std::string> f = RecordFields(entry);
    // Needs exactly file, section and key; a file that no longer exists is skipped without being
    // reported.
    if (f.size() != 3 || !IsPlainFullPath(f[0])) {
      undo.PassOver(entry + " (refused)");
    } else if (s.files.FileExists(f[0])) {
      const std::string shown = f[0] + " [" + f[1] + "] " + f[2];
      if (s.profile.DeleteKey(f[0], f[1], f[2]))
        undo.Done("Deleted INI value", shown);
      else
        undo.PassOver(shown);
    }
  }
}

void UndoRegistryValues(const UndoContext& undo) {
  IRegistry& registry = undo.services.registry;
  for (const std::string& entry : undo.NewestFirst(RecordList::RegistryValues)) {
    const std::vector<std::string> f = RecordFields(entry);
    const RecordedKey key = KeyOf(f);
    // KeyOf is called before the size check without risk, because it reads only fields[0] and
    // checks for fields[1].
    if (f.size() != 3 || key.path.empty()) {
      undo.PassOver(entry + " (refused)");
      continue;
    }
    const std::string shown = key.Shown() + "\\" + f[2];
    if (RefusesRegistryValue(undo.services.system, key.root, key.path, f[2])) {
      undo.PassOver(shown + " (refused)");
      continue;
    }
    // A value that is already gone counts as undone and is not reported.
    if (!registry.ReadValue(key.root, key.path, f[2], RegistryView::Own)) continue;  // gone already
    if (registry.DeleteValue(key.root, key.path, f[2]))
      undo.Done("Deleted registry value", shown);
    else
      undo.PassOver(shown);
  }
}

void UndoRegistryKeys(const UndoContext& undo) {
  IRegistry& registry = undo.services.registry;
  std::vector<RecordedKey> keys;
  for (const std::string& entry : undo.NewestFirst(RecordList::RegistryKeys)) {
    const std::vector<std::string> f = RecordFields(entry);
    // A key entry needs exactly root and key; the keys are collected first so they can be ordered
    // by depth.
    if (f.size() == 2) keys.push_back(KeyOf(f));
    else undo.PassOver(entry + " (refused)");
  }
  // A key goes before the keys above it, whichever was recorded first.
  std::size_t deepest = 0;
  for (const RecordedKey& key : keys) deepest = std::max(deepest, key.Depth());
  // Counts down from deepest to 0 without wrapping below zero; keys at depth 0, such as an empty
  // path, come last.
  for (std::size_t depth = deepest + 1; depth-- > 0;) {
    for (const RecordedKey& key : keys) {
      if (key.Depth() != depth) continue;
      if (RefusesRegistryKey(undo.services.system, key.root, key.path))
        undo.PassOver(key.Shown() + " (refused)");
      else if (!registry.KeyExists(key.root, key.path))
        continue;
      else if (registry.DeleteKey(key.root, key.path))
        undo.Done("Deleted registry key", key.Shown());
      else
        undo.PassOver(key.Shown());
    }
  }
}

}  // namespace qz
