/*
 * Declares the Win32 answers to the system queries ISystem defines: folders, locale, version,
 * date, upper-casing and restart. To restart, call EnableShutdownPrivilege before RequestRestart.
 */
#pragma once
#include "platform/System.h"

namespace qz {

class Win32SystemQueries : public ISystem {
 public:
  std::string WindowsFolder() override;
  std::string SystemFolder() override;
  std::string TempPath() override;
  std::string SpecialFolder(int csidl, WindowHandle owner) override;
  std::uint16_t SystemDefaultLangId() override;
  std::string ShortDateToday() override;
  std::optional<OsVersion> Version() override;
  CalendarDate LocalDate() override;
  std::string UpperCase(std::string_view text) override;
  char DecimalSeparator() override;         // Win32Locale.cpp
  bool RequestRestart() override;           // Win32Restart.cpp
  bool EnableShutdownPrivilege() override;  // Win32Restart.cpp
};

}  // namespace qz
