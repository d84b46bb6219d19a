/*
 * Answers the setup program's questions about the machine through the platform interfaces it is
 * given. The OS version from ISystem decides the Windows family, whether group checks apply, which
 * registry key holds the registered owner, and how process names are compared. WOW64 detection
 * throws EWow64 when the call fails, and GetOSName lets that escape for version 5.2. File versions
 * come from the version resource's first translation, and administrator rights test two built-in
 * groups in turn.
 */
#include "sysinfo/SystemInfo.h"

#include <optional>

#include "package/PathText.h"
#include "platform/Internet.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/Security.h"
#include "platform/System.h"
#include "platform/VersionResource.h"

namespace qz {

EWow64::EWow64() : Error("Bad process handle") {}

EWow64::~EWow64() = default;

namespace {

constexpr std::uint32_t kPlatformWindows9x = 1;
constexpr std::uint32_t kPlatformNT = 2;

bool IsNT(ISystem& system) {
  const std::optional<OsVersion> version = system.Version();
  return version && version->platformId == kPlatformNT;
}

// Appends four upper-case hex digits, high nibble first: 0x04B0 gives "04B0".
void AppendHex4(std::string& text, std::uint16_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
}

bool HasEnabledGroup(const std::vector<TokenGroup>& groups, const SidBytes& sid) {
  // Both bits are masked and only kEnabled may remain, so a deny-only group never counts, whether
  // or not it is also enabled.
  constexpr std::uint32_t kMask = group_attribute::kEnabled | group_attribute::kUseForDenyOnly;
  for (const TokenGroup& group : groups)
    if (group.sid == sid && (group.attributes & kMask) == group_attribute::kEnabled) return true;
  return false;
}

}  // namespace

bool TOSInfo::IsWow64(IProcessQueries& processes) {
  switch (processes.IsWow64Process()) {
    case Wow64Answer::FunctionAbsent:
    case Wow64Answer::Native:
      return false;
    case Wow64Answer::Wow64:
      return true;
    case Wow64Answer::CallFailed:
      break;
  }
  // Only CallFailed gets here. Callers such as GetOSName then see EWow64 instead of a guessed
  // answer.
  throw EWow64();
}

std::string GetFileVersion(IVersionResources& versions, const std::string& path) {
  std::optional<VersionInfoBlock> block = versions.Load(path);
  if (!block) return {};
  const std::optional<VersionTranslation> translation = versions.FirstTranslation(*block);
  if (!translation) return {};
  // The path is "\StringFileInfo\", then the language and code page as eight hex digits, then
  // "\FileVersion". Any step that fails yields "".
  std::string subBlock = "\\StringFileInfo\\";
  AppendHex4(subBlock, translation->language);
  AppendHex4(subBlock, translation->codePage);
  subBlock += "\\FileVersion";
  return versions.QueryString(*block, subBlock).value_or(std::string());
}

std::string GetRegisteredInfo(ISystem& system, IRegistry& registry, const std::string& which) {
  const char* value = nullptr;
  if (which == "user")
    value = "RegisteredOwner";
  else if (which == "company")
    value = "RegisteredOrganization";
  else
    return {};
  // A failed version query counts as not NT, so the Windows 9x key is read.
  const std::string key = IsNT(system) ? "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"
                                       : "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  return registry.ReadString(RegistryRoot::LocalMachine, key, value).value_or(std::string());
}

std::string GetOSName(ISystem& system, IProcessQueries& processes) {
  const std::optional<OsVersion> version = system.Version();
  if (!version) return os_name::kWinUnknow;
  switch (version->major) {
    case 4:
      if (version->minor == 0) return version->platformId == kPlatformNT ? os_name::kWinNT : os_name::kWin9x;
      if (version->minor == 10 || version->minor == 90) return os_name::kWin9x;
      break;
    case 5:
      if (version->minor == 0) return os_name::kWin2000;
      if (version->minor == 1) return os_name::kWinXP;
      // 5.2 is Server 2003 or 64-bit XP; only the latter runs us under WOW64.
      if (version->minor == 2) return TOSInfo::IsWow64(processes) ? os_name::kWinXP : os_name::kWinSrv2003;
      break;
    case 6:
      if (version->minor == 0) return os_name::kWinVista;
      if (version->minor == 1) return os_name::kWin7;
      break;
    case 7:
      return os_name::kWin7;
  }
  return os_name::kWinUnknow;
}

bool IsGroupMember(ISystem& system, ISecurity& security, std::uint32_t rid) {
  // Windows 9x has no groups: everybody may do everything.
  if (!IsNT(system)) return true;
  const std::optional<SidBytes> sid = security.BuiltinGroupSid(rid);
  if (!sid) return false;
  // From version 5, when CheckTokenMembership is present, its answer decides, and a failed call
  // counts as not a member.
  if (security.VersionMajor() >= 5 && security.HasCheckTokenMembership())
    return security.CheckTokenMembership(*sid).value_or(false);
  // NT 4: walk the groups of the token in use, as CheckTokenMembership would.
  TokenGroupsResult token = security.TokenGroups(TokenSource::Thread);
  // The thread's token is asked first. The process token is asked only when the thread has none,
  // and any other failure counts as not a member.
  if (token.status == TokenGroupsResult::Status::NoToken) token = security.TokenGroups(TokenSource::Process);
  if (token.status != TokenGroupsResult::Status::Ok) return false;
  return HasEnabledGroup(token.groups, *sid);
}

bool IsAdmin(ISystem& system, ISecurity& security) {
  return IsGroupMember(system, security, group_rid::kAdministrators) ||
         IsGroupMember(system, security, group_rid::kPowerUsers);
}

std::int32_t FindProcess(ISystem& system, IProcessQueries& processes, const std::string& exeName) {
  const std::optional<std::vector<ProcessEntry>> snapshot = processes.Snapshot();
  if (!snapshot) return -1;
  // Windows 9x reports full paths, NT the file name alone.
  const std::optional<OsVersion> version = system.Version();
  // With no version known, the bare file name is compared, as on NT.
  const bool fullPaths = version && version->platformId == kPlatformWindows9x;
  // Compared without regard to case, as the system upper-cases ANSI text.
  const std::string wanted = system.UpperCase(fullPaths ? exeName : ExtractFileName(exeName));
  for (const ProcessEntry& process : *snapshot)
    if (system.UpperCase(process.exeName) == wanted) return static_cast<std::int32_t>(process.id);
  return -1;
}

bool IsProcessRunning(ISystem& system, IProcessQueries& processes, const std::string& exeName) {
  return FindProcess(system, processes, exeName) != -1;
}

bool IsInternetConnected(IInternet& internet) { return internet.CanOpenUrl(kInternetAgent, kInternetProbeUrl); }

}  // namespace qz
