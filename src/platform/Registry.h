#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz {

enum class RegistryRoot : std::uint32_t {
  ClassesRoot = 0x80000000u,
  CurrentUser = 0x80000001u,
  LocalMachine = 0x80000002u,
  Users = 0x80000003u,
};

// Which view of the registry a 32-bit process reads on 64-bit Windows. The
// program's own view is the 32-bit one (Software\Wow6432Node for the
// redirected keys); the 64-bit view is where 64-bit programs register. On
// 32-bit Windows there is one view and every choice reads it.
enum class RegistryView {
  Own,
  Wide64,
};

// Value types, numerically equal to the system's.
namespace reg_type {
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kString = 1;        // REG_SZ
inline constexpr std::uint32_t kExpandString = 2;  // REG_EXPAND_SZ
inline constexpr std::uint32_t kBinary = 3;        // REG_BINARY
inline constexpr std::uint32_t kDword = 4;         // REG_DWORD
inline constexpr std::uint32_t kMultiString = 7;   // REG_MULTI_SZ
}  // namespace reg_type

// A value as the registry holds it: its type and its bytes (texts with
// their terminating null when the writer stored one).
struct RegistryValue {
  std::uint32_t type = reg_type::kNone;
  std::string data;
};

// The registry as the program reads and writes it. Reads open keys with
// read access; writes open them with full access, in the program's own view.
// Failures are results (false, nullopt).
class IRegistry {
 public:
  virtual ~IRegistry() = default;

  // A string value (REG_SZ or REG_EXPAND_SZ, read without expanding) of a
  // key opened for reading; nullopt when the key or the value is missing or
  // not a string. The text ends at its first null.
  virtual std::optional<std::string> ReadString(RegistryRoot root, const std::string& key,
                                                const std::string& value) = 0;
  virtual bool KeyExists(RegistryRoot root, const std::string& key) = 0;

  // Any value with its type, in the given view; nullopt when the key does
  // not open for reading or the value is missing.
  virtual std::optional<RegistryValue> ReadValue(RegistryRoot root, const std::string& key,
                                                 const std::string& value, RegistryView view) = 0;
  // Whether the key opens for reading in the given view.
  virtual bool KeyExistsIn(RegistryRoot root, const std::string& key, RegistryView view) = 0;
  // The names of the key's direct sub-keys in the system's order; nullopt
  // when the key does not open for reading.
  virtual std::optional<std::vector<std::string>> SubKeys(RegistryRoot root, const std::string& key,
                                                          RegistryView view) = 0;

  // Creates one key with full access (the parents must exist, or are made
  // as the system makes them); true when the key exists afterwards.
  virtual bool CreateKey(RegistryRoot root, const std::string& key) = 0;
  // Opens the key with full access, without creating it, and writes the
  // value; false when the key does not open or the write is refused.
  virtual bool WriteValue(RegistryRoot root, const std::string& key, const std::string& value,
                          const RegistryValue& data) = 0;
  // Opens the key with full access and deletes the value; false when the
  // key does not open or the value cannot be deleted.
  virtual bool DeleteValue(RegistryRoot root, const std::string& key, const std::string& value) = 0;
  // Deletes the key with every key below it, in the program's own view;
  // false when the key does not open with full access or a part of it
  // cannot be deleted.
  virtual bool DeleteKey(RegistryRoot root, const std::string& key) = 0;
  // The names of the key's values in the program's own view; nullopt when
  // the key does not open for reading. The order is the system's.
  virtual std::optional<std::vector<std::string>> ValueNames(RegistryRoot root, const std::string& key) = 0;
  // The system's error code of the last write, creation or deletion that
  // failed (the code the registry function returned), for the log.
  virtual std::uint32_t LastError() = 0;
};

// Texts and numbers as registry data.
inline RegistryValue StringValue(const std::string& text, std::uint32_t type = reg_type::kString) {
  return RegistryValue{type, text + '\0'};
}
inline RegistryValue DwordValue(std::uint32_t number) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((number >> (8 * i)) & 0xFF);
  return RegistryValue{reg_type::kDword, bytes};
}
// The text of a REG_SZ or REG_EXPAND_SZ value, up to its first null.
inline std::optional<std::string> AsString(const RegistryValue& value) {
  if (value.type != reg_type::kString && value.type != reg_type::kExpandString) return std::nullopt;
  return value.data.substr(0, value.data.find('\0'));
}
// The number of a REG_DWORD value of four bytes.
inline std::optional<std::uint32_t> AsDword(const RegistryValue& value) {
  if (value.type != reg_type::kDword || value.data.size() != 4) return std::nullopt;
  std::uint32_t number = 0;
  for (int i = 3; i >= 0; --i)
    number = (number << 8) | static_cast<unsigned char>(value.data[static_cast<std::size_t>(i)]);
  return number;
}

}  // namespace qz
