/*
 * Turns runtime version texts into numbers and compares them: RuntimeVersionAtLeast cuts each text
 * with MajorAndMinorDigit, parses the cut with ReadDecimal and compares the two as doubles, so
 * only the major and the first minor digit decide.
 */
#include "sysinfo/RuntimeVersion.h"

namespace qz {

std::optional<double> ReadDecimal(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    i = 1;
  }
  double value = 0;
  double scale = 1;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        scale /= 10;
        value += (c - '0') * scale;
      } else {
        value = value * 10 + (c - '0');
      }
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  return negative ? -value : value;
}

std::string_view MajorAndMinorDigit(std::string_view text) {
  const std::size_t point = text.find('.');
  // Java's "1.6.0_20" has its point at 1 and gives "1.6". An empty text gives "", which
  // ReadDecimal rejects.
  return text.substr(0, point == std::string_view::npos ? 1 : point + 2);
}

bool RuntimeVersionAtLeast(std::string_view installed, std::string_view required) {
  if (required == "X (10.0)") required = "10.0";
  const std::optional<double> have = ReadDecimal(MajorAndMinorDigit(installed));
  const std::optional<double> want = ReadDecimal(MajorAndMinorDigit(required));
  // The numbers are compared, not the texts: "9.1" is below "10.0" although it sorts after it as
  // text.
  return have && want && *have >= *want;
}

}  // namespace qz
