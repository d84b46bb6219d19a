#include "actions/RegistryData.h"

#include "platform/NumberText.h"

namespace qz {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

RegistryData Binary(std::string_view data) {
  RegistryData result{RegistryData::Valid, RegistryValue{reg_type::kBinary, {}}};
  // Three characters a byte: two hex digits and a separator that is skipped.
  std::size_t at = 0;
  for (; at + 2 <= data.size(); at += 3) {
    const int high = HexDigit(data[at]), low = HexDigit(data[at + 1]);
    if (high < 0 || low < 0 || result.value.data.size() == kMaxBinaryBytes) return {RegistryData::Invalid, {}};
    // A digit where the separator stands ("0A1B") would be lost with it.
    if (at + 2 < data.size() && HexDigit(data[at + 2]) >= 0) return {RegistryData::Invalid, {}};
    result.value.data += static_cast<char>(high * 16 + low);
  }
  // So would a last digit without its pair ("01,02,3").
  if (at < data.size() && HexDigit(data[at]) >= 0) return {RegistryData::Invalid, {}};
  return result;
}

}  // namespace

RegistryData EncodeRegistryData(std::string_view type, std::string_view data) {
  if (type == "REG_SZ" || type == "STRING") return {RegistryData::Valid, StringValue(std::string(data))};
  if (type == "REG_EXPAND_SZ")
    return {RegistryData::Valid, StringValue(std::string(data), reg_type::kExpandString)};
  if (type == "REG_DWORD" || type == "DWORD") {
    const std::optional<std::int32_t> number = ParseInt32(data);
    if (!number) return {RegistryData::Invalid, {}};
    return {RegistryData::Valid, DwordValue(static_cast<std::uint32_t>(*number))};
  }
  if (type == "REG_BINARY" || type == "BINARY") return Binary(data);
  return {RegistryData::UnknownType, {}};
}

}  // namespace qz
