/*
 * Stands in for the system queries: each answer comes from a public field that a test sets, and
 * the calls worth asserting on bump counters. A restart is a two-step exchange.
 * EnableShutdownPrivilege sets privilegeEnabled from privilegeCanBeEnabled, and RequestRestart
 * then succeeds either outright or through that privilege.
 */
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "doubles/FakeRegistry.h"
#include "package/CodePage1252.h"
#include "platform/System.h"

namespace qz::test {

class FakeSystemQueries : public ISystem {
 public:
  std::string WindowsFolder() override { return windowsFolder; }
  std::string SystemFolder() override { return systemFolder; }
  std::string TempPath() override { return tempPath; }
  // An id missing from folders gives an empty string; every call is counted and its owner kept.
  std::string SpecialFolder(int id, WindowHandle owner) override {
    ++shellQueries;
    lastOwner = owner;
    auto it = folders.find(id);
    return it == folders.end() ? std::string() : it->second;
  }
  std::uint16_t SystemDefaultLangId() override { return langId; }
  std::string ShortDateToday() override { return today; }
  std::optional<OsVersion> Version() override { return version; }
  CalendarDate LocalDate() override { return localDate; }
  // Code page 1252, as a Western Windows has it.
  std::string UpperCase(std::string_view text) override { return UpperCase1252(text); }
  static unsigned char Upper1252(unsigned char c) { return qz::Upper1252(c); }

  // Both fill the third field with 0. NT takes both version numbers and ends with 2; Win9x fixes
  // the major number at 4 and ends with 1.
  static OsVersion NT(std::uint32_t major, std::uint32_t minor) { return {major, minor, 0, 2}; }
  static OsVersion Win9x(std::uint32_t minor) { return {4, minor, 0, 1}; }

  std::string windowsFolder = "C:\\WINDOWS";
  std::string systemFolder = "C:\\WINDOWS\\system32";
  std::string tempPath = "C:\\Temp\\";
  std::map<int, std::string> folders;
  std::uint16_t langId = 1033;
  std::string today = "12.12.2026";
  std::optional<OsVersion> version = OsVersion{6, 1, 7601, 2};
  int shellQueries = 0;
  WindowHandle lastOwner = nullptr;
  CalendarDate localDate{2026, 3, 5};

  char DecimalSeparator() override { return decimalSeparator; }
  bool RequestRestart() override {
    ++restartRequests;
    // With the defaults this returns false before the privilege call and true after a successful
    // EnableShutdownPrivilege.
    return restartAccepted || (privilegeEnabled && restartAcceptedWithPrivilege);
  }
  bool EnableShutdownPrivilege() override {
    ++privilegeRequests;
    // A failing call also turns off a privilege that was enabled before.
    privilegeEnabled = privilegeCanBeEnabled;
    return privilegeEnabled;
  }
  char decimalSeparator = '.';
  bool restartAccepted = false;               // without the shutdown privilege
  bool restartAcceptedWithPrivilege = true;   // once the privilege is enabled
  bool privilegeCanBeEnabled = true;
  bool privilegeEnabled = false;
  int restartRequests = 0;
  int privilegeRequests = 0;
};

}  // namespace qz::test
