/*
 * Splits a value into fields at each separator and at each CR, LF or CRLF, one field per break.
 */
#include "package/FieldList.h"

namespace qz {

std::vector<std::string> SplitFields(std::string_view value, std::string_view separator) {
  std::vector<std::string> fields;
  std::string current;
  bool open = false;  // a field has begun and is not yet ended by a break
  auto endField = [&] {
    fields.push_back(std::move(current));
    current.clear();
    open = false;
  };
  for (std::size_t i = 0; i < value.size();) {
    if (!separator.empty() && value.substr(i, separator.size()) == separator) {
      endField();
      i += separator.size();
    } else if (value[i] == '\r' || value[i] == '\n') {
      endField();
      // CRLF counts as one break, so "a\r\nb" gives two fields, not an empty one between them.
      i += (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ? 2 : 1;
    } else {
      current += value[i++];
      open = true;
    }
  }
  if (open) fields.push_back(std::move(current));
  return fields;
}

}  // namespace qz
