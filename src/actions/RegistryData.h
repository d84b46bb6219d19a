#pragma once
#include <string_view>

#include "platform/Registry.h"

namespace qz {

// The most bytes a binary value of a registry line may hold.
inline constexpr std::size_t kMaxBinaryBytes = 4096;

struct RegistryData {
  enum Status {
    Valid,
    UnknownType,  // nothing is written
    Invalid,      // the data does not fit the type
  } status;
  RegistryValue value;
};

// The value of a registry line from its type field and its (expanded) data:
//   "REG_SZ"/"STRING", "REG_EXPAND_SZ": the text;
//   "REG_DWORD"/"DWORD": a signed 32-bit number, decimal or "$" and hex;
//   "REG_BINARY"/"BINARY": hex byte pairs, each followed by one separator
//   character of any kind, at most kMaxBinaryBytes bytes.
// Type names are compared exactly.
RegistryData EncodeRegistryData(std::string_view type, std::string_view data);

}  // namespace qz
