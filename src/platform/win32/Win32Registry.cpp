/*
 * Reads, enumerates, creates, writes and deletes registry keys and values under four fixed roots.
 * Each operation opens its key through OpenKey, which closes it when the scope ends. Only
 * ReadValue, KeyExistsIn and SubKeys may choose the 64-bit view; writes, deletions, ReadString,
 * KeyExists and ValueNames use the process's own view. Failed writes and deletions leave their
 * status in lastError_ through Succeeded.
 */
#include "platform/win32/Win32Registry.h"

#include "platform/win32/WinApi.h"

namespace qz {

namespace {

HKEY RootKey(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
    case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::Users: return HKEY_USERS;
  }
  // Reached only for a value outside the four roots; the callers' open or create then fails with
  // ERROR_INVALID_HANDLE.
  return nullptr;
}

// KEY_WOW64_64KEY opens the 64-bit view even from a 32-bit process; the own view adds no flag.
REGSAM ViewFlag(RegistryView view) { return view == RegistryView::Wide64 ? KEY_WOW64_64KEY : 0; }

// An open key, closed when it goes.
class OpenKey {
 public:
  OpenKey(RegistryRoot root, const std::string& path, REGSAM access) {
    HKEY rootKey = RootKey(root);
    status_ = rootKey ? RegOpenKeyExA(rootKey, path.c_str(), 0, access, &key_) : ERROR_INVALID_HANDLE;
    // A failed open leaves key_ null, so the bool test fails and the destructor closes nothing;
    // Status keeps the code for callers to report.
    if (status_ != ERROR_SUCCESS) key_ = nullptr;
  }
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  explicit operator bool() const { return key_ != nullptr; }
  HKEY Get() const { return key_; }
  LONG Status() const { return status_; }

 private:
  HKEY key_ = nullptr;
  LONG status_ = ERROR_SUCCESS;
};

std::optional<RegistryValue> QueryValue(HKEY key, const std::string& name) {
  DWORD type = 0, size = 0;
  // The first call only sizes the value: with no buffer, size receives its length in bytes.
  if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  // The value may grow between the size query and the read: then ask again.
  for (int attempt = 0; attempt < 4; ++attempt) {
    RegistryValue value;
    value.data.assign(size, '\0');
    DWORD got = size;
    const LONG status =
        RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data.data()), &got);
    // got now holds the size needed; a value of 10 bytes that grew to 14 gives got 14, and the
    // next try reads with 14 bytes.
    if (status == ERROR_MORE_DATA) {
      size = got;
      continue;
    }
    if (status != ERROR_SUCCESS) return std::nullopt;
    value.type = type;
    // The value may also have shrunk, so only the bytes read are kept.
    value.data.resize(got);
    return value;
  }
  // Four growths in a row end the read as if the value were missing.
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Win32Registry::ReadString(RegistryRoot root, const std::string& key,
                                                     const std::string& value) {
  const std::optional<RegistryValue> data = ReadValue(root, key, value, RegistryView::Own);
  return data ? AsString(*data) : std::nullopt;
}

bool Win32Registry::KeyExists(RegistryRoot root, const std::string& key) {
  return KeyExistsIn(root, key, RegistryView::Own);
}

std::optional<RegistryValue> Win32Registry::ReadValue(RegistryRoot root, const std::string& key,
                                                      const std::string& value, RegistryView view) {
  OpenKey opened(root, key, KEY_READ | ViewFlag(view));
  if (!opened) return std::nullopt;
  return QueryValue(opened.Get(), value);
}

bool Win32Registry::KeyExistsIn(RegistryRoot root, const std::string& key, RegistryView view) {
  // The temporary opens the key and closes it at once; only whether the open worked counts.
  return static_cast<bool>(OpenKey(root, key, KEY_READ | ViewFlag(view)));
}

std::optional<std::vector<std::string>> Win32Registry::SubKeys(RegistryRoot root, const std::string& key,
                                                               RegistryView view) {
  OpenKey opened(root, key, KEY_READ | ViewFlag(view));
  if (!opened) return std::nullopt;
  std::vector<std::string> names;
  char name[256];  // a key name has at most 255 characters
  for (DWORD index = 0;; ++index) {
    // On the way in, the buffer size with its terminator; on the way out, the name's length
    // without it.
    DWORD length = sizeof name;
    const LONG status = RegEnumKeyExA(opened.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    // ERROR_NO_MORE_ITEMS ends the list, and so does any other failure, leaving the names found so
    // far.
    if (status != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

// Keeps the failure code and leaves lastError_ untouched on success.
bool Win32Registry::Succeeded(long status) {
  if (status != ERROR_SUCCESS) lastError_ = static_cast<std::uint32_t>(status);
  return status == ERROR_SUCCESS;
}

bool Win32Registry::CreateKey(RegistryRoot root, const std::string& key) {
  HKEY rootKey = RootKey(root);
  HKEY created = nullptr;
  // An existing key is opened rather than created, so this also succeeds for a key that is already
  // there.
  if (!Succeeded(rootKey ? RegCreateKeyExA(rootKey, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                           nullptr, &created, nullptr)
                         : ERROR_INVALID_HANDLE))
    return false;
  RegCloseKey(created);
  return true;
}

bool Win32Registry::WriteValue(RegistryRoot root, const std::string& key, const std::string& value,
                               const RegistryValue& data) {
  // The key is not created here: a missing key fails with the open's status.
  OpenKey opened(root, key, KEY_ALL_ACCESS);
  return Succeeded(opened ? RegSetValueExA(opened.Get(), value.c_str(), 0, data.type,
                                           reinterpret_cast<const BYTE*>(data.data.data()),
                                           static_cast<DWORD>(data.data.size()))
                          : opened.Status());
}

bool Win32Registry::DeleteValue(RegistryRoot root, const std::string& key, const std::string& value) {
  OpenKey opened(root, key, KEY_ALL_ACCESS);
  return Succeeded(opened ? RegDeleteValueA(opened.Get(), value.c_str()) : opened.Status());
}

namespace {

// Deletes the sub-keys of an open key, deepest first (RegDeleteKey takes
// only a key without sub-keys on NT, and RegDeleteTree is missing before
// Vista).
bool DeleteSubKeys(HKEY key) {
  char name[256];  // a key name has at most 255 characters
  for (;;) {
    DWORD length = sizeof name;
    // Always index 0: each deleted sub-key moves the next one to the front.
    const LONG status = RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return true;
    if (status != ERROR_SUCCESS) return false;
    HKEY sub = nullptr;
    if (RegOpenKeyExA(key, name, 0, KEY_ALL_ACCESS, &sub) != ERROR_SUCCESS) return false;
    const bool emptied = DeleteSubKeys(sub);
    RegCloseKey(sub);
    if (!emptied || RegDeleteKeyA(key, name) != ERROR_SUCCESS) return false;
  }
}

}  // namespace

bool Win32Registry::DeleteKey(RegistryRoot root, const std::string& key) {
  // An empty path would open the root itself, which the sub-key deletion would then empty.
  if (key.empty()) return false;  // a root is never deleted
  {
    // Scoped so that the handle is closed before the key itself is deleted.
    OpenKey opened(root, key, KEY_ALL_ACCESS);
    if (!opened) return Succeeded(opened.Status());
    if (!DeleteSubKeys(opened.Get())) return false;
  }
  // RootKey is non-null here, as the open above succeeded.
  return Succeeded(RegDeleteKeyA(RootKey(root), key.c_str()));
}

std::optional<std::vector<std::string>> Win32Registry::ValueNames(RegistryRoot root, const std::string& key) {
  OpenKey opened(root, key, KEY_READ);
  if (!opened) return std::nullopt;
  std::vector<std::string> names;
  char name[16384];  // a value name has at most 16,383 characters
  for (DWORD index = 0;; ++index) {
    DWORD length = sizeof name;
    if (RegEnumValueA(opened.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

}  // namespace qz
