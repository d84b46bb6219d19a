#pragma once
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "doubles/FakeRegistry.h"
#include "platform/System.h"

namespace qz::test {

class FakeSystemQueries : public ISystem {
 public:
  std::string WindowsFolder() override { return windowsFolder; }
  std::string SystemFolder() override { return systemFolder; }
  std::string TempPath() override { return tempPath; }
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
  // Code page 1252: a-z, the accented small letters 0xE0-0xFE (but not
  // 0xF7, the division sign), and s, oe, z with caron and y with
  // diaeresis, whose capitals stand elsewhere in the page.
  std::string UpperCase(std::string_view text) override {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(Upper1252(static_cast<unsigned char>(c)));
    return upper;
  }
  static unsigned char Upper1252(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<unsigned char>(c - 0x20);
    if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 0x10);
    if (c == 0xFF) return 0x9F;
    return c;
  }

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
    return restartAccepted || (privilegeEnabled && restartAcceptedWithPrivilege);
  }
  bool EnableShutdownPrivilege() override {
    ++privilegeRequests;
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
