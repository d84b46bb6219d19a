#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Dialogs.h"

namespace qz {

struct OsVersion {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t build = 0;
  std::uint32_t platformId = 0;  // 1: Windows 9x, 2: NT
};

// Shell folder identifiers (CSIDL values).
namespace csidl {
inline constexpr int kDesktop = 0x00;
inline constexpr int kPrograms = 0x02;
inline constexpr int kPersonal = 0x05;
inline constexpr int kFavorites = 0x06;
inline constexpr int kStartup = 0x07;
inline constexpr int kSendTo = 0x09;
inline constexpr int kStartMenu = 0x0B;
inline constexpr int kFonts = 0x14;
inline constexpr int kTemplates = 0x15;
inline constexpr int kCommonStartMenu = 0x16;
inline constexpr int kCommonPrograms = 0x17;
inline constexpr int kCommonStartup = 0x18;
inline constexpr int kCommonDesktop = 0x19;
inline constexpr int kAppData = 0x1A;
inline constexpr int kCommonFavorites = 0x1F;
}  // namespace csidl

struct CalendarDate {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
};

// Plain queries of the system: its folders, language, date and version.
class ISystem {
 public:
  virtual ~ISystem() = default;
  // As the system gives them (255-character buffers); the temporary path
  // keeps its trailing "\".
  virtual std::string WindowsFolder() = 0;
  virtual std::string SystemFolder() = 0;
  virtual std::string TempPath() = 0;
  // The path of a shell folder; empty when the shell cannot resolve it.
  virtual std::string SpecialFolder(int csidl, WindowHandle owner) = 0;
  virtual std::uint16_t SystemDefaultLangId() = 0;
  // Today's date in the user's short date format.
  virtual std::string ShortDateToday() = 0;
  // GetVersionExA; nullopt when it fails.
  virtual std::optional<OsVersion> Version() = 0;
  // Today's local date.
  virtual CalendarDate LocalDate() = 0;
  // The text upper-cased as the system upper-cases ANSI text in the user's
  // code page (CharUpperBuffA): every byte keeps its place, and a letter
  // whose capital the code page lacks stays as it is. Texts compared
  // "without regard to case" are compared through it.
  virtual std::string UpperCase(std::string_view text) = 0;
  // The decimal separator of the user's locale.
  virtual char DecimalSeparator() = 0;
  // ExitWindowsEx with EWX_REBOOT, no force flag, reason 0; true when
  // Windows accepted the request.
  virtual bool RequestRestart() = 0;
  // Enables the shutdown privilege, alone, in the process's own token;
  // false when the token does not open or the privilege is not enabled.
  virtual bool EnableShutdownPrivilege() = 0;
};

}  // namespace qz
