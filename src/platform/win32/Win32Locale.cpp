/*
 * The user locale's decimal separator, or '.' when the locale gives no character back.
 */
#include "platform/win32/Win32SystemQueries.h"

#include "platform/win32/WinApi.h"

namespace qz {

char Win32SystemQueries::DecimalSeparator() {
  char separator[8] = {};
  return GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) > 1 ? separator[0] : '.';
}

}  // namespace qz
