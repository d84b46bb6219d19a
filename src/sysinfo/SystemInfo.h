#pragma once
// What the setup program asks about the machine: the Windows family, 64-bit
// Windows, administrator rights, the registered owner, file versions,
// running processes and Internet reachability. Each routine is a query of the
// platform services it is given, keeps no state and shows no message.
#include <cstdint>
#include <string>

#include "platform/Error.h"

namespace qz {

class IInternet;
class IProcessQueries;
class IRegistry;
class ISecurity;
class ISystem;
class IVersionResources;

// Windows family names: the results of GetOSName and the [Setup] keys of the
// allowed families.
namespace os_name {
inline constexpr const char* kWin9x = "Win9x";
inline constexpr const char* kWinNT = "WinNT";
inline constexpr const char* kWin2000 = "Win2000";
inline constexpr const char* kWinXP = "WinXP";
inline constexpr const char* kWinSrv2003 = "WinSrv2003";
inline constexpr const char* kWinVista = "WinVista";
inline constexpr const char* kWin7 = "Win7";
inline constexpr const char* kWinUnknow = "WinUnknow";
}  // namespace os_name

// Relative ids of the built-in groups.
namespace group_rid {
inline constexpr std::uint32_t kAdministrators = 544;
inline constexpr std::uint32_t kPowerUsers = 547;
}  // namespace group_rid

// The address that IsInternetConnected opens, and the agent it names.
inline constexpr const char* kInternetProbeUrl = "http://www.msftconnecttest.com/connecttest.txt";
inline constexpr const char* kInternetAgent = "Setup";

// Raised by TOSInfo::IsWow64 when the system cannot answer.
class EWow64 : public Error {
 public:
  EWow64();
  ~EWow64() override;
};

class TOSInfo {
 public:
  TOSInfo() = delete;
  // True when this (32-bit) process runs on 64-bit Windows; false on a
  // system without IsWow64Process. Raises EWow64 when the call fails.
  static bool IsWow64(IProcessQueries& processes);
};

// The FileVersion string of the file's first translation, or "".
std::string GetFileVersion(IVersionResources& versions, const std::string& path);

// "user": the registered owner; "company": the registered organisation
// (exactly these words); "" for anything else or when not recorded.
std::string GetRegisteredInfo(ISystem& system, IRegistry& registry, const std::string& which);

// One of the family names of os_name.
std::string GetOSName(ISystem& system, IProcessQueries& processes);

// Membership of the current user in the built-in group of that relative id.
bool IsGroupMember(ISystem& system, ISecurity& security, std::uint32_t rid);

// Member of Administrators or of Power Users.
bool IsAdmin(ISystem& system, ISecurity& security);

// The id of the first process whose executable matches (without regard to
// case, as the system upper-cases ANSI text), or -1. On NT only the
// file-name part of the argument is compared.
std::int32_t FindProcess(ISystem& system, IProcessQueries& processes, const std::string& exeName);
bool IsProcessRunning(ISystem& system, IProcessQueries& processes, const std::string& exeName);

// True when the fixed web address can be opened.
bool IsInternetConnected(IInternet& internet);

}  // namespace qz
