/*
 * Answers questions about the current user's groups: the major Windows version, the SID of a
 * built-in group from its RID, whether the running token belongs to a given SID, and the group
 * list of the thread or process token. SIDs cross the interface as SidBytes, raw copies of the
 * variable-length SID, so callers never hold memory the system allocated. Before a SID goes back
 * to the system it is copied into a DWORD-aligned buffer. CheckTokenMembership is looked up at run
 * time, and the membership query gives nullopt when it is absent.
 */
#include "platform/win32/Win32Security.h"

#include <memory>
#include <vector>

#include "platform/win32/WinApi.h"

namespace qz {

namespace {

using CheckTokenMembershipFn = BOOL(WINAPI*)(HANDLE, PSID, PBOOL);

// CheckTokenMembership exists from Windows 2000 on: looked up, not imported.
CheckTokenMembershipFn FindCheckTokenMembership() {
  HMODULE advapi = GetModuleHandleA("advapi32.dll");
  if (!advapi) return nullptr;
  return reinterpret_cast<CheckTokenMembershipFn>(
      reinterpret_cast<void*>(GetProcAddress(advapi, "CheckTokenMembership")));
}

SidBytes SidToBytes(PSID sid) {
  const DWORD length = GetLengthSid(sid);
  return SidBytes(static_cast<const char*>(sid), length);
}

struct SidFree {
  void operator()(void* sid) const { FreeSid(sid); }
};

struct HandleClose {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleClose>;

}  // namespace

// GetVersion keeps the major version in the low byte of its low word; for Windows XP, version 5.1,
// this gives 5.
std::uint32_t Win32Security::VersionMajor() { return LOBYTE(LOWORD(GetVersion())); }

std::optional<SidBytes> Win32Security::BuiltinGroupSid(std::uint32_t rid) {
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID sid = nullptr;
  // The two sub-authorities are the built-in domain and then the RID, giving S-1-5-32-RID.
  if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, rid, 0, 0, 0, 0, 0, 0, &sid)) return std::nullopt;
  // Frees the SID on every return path; its bytes are copied out before it goes.
  const std::unique_ptr<void, SidFree> owned(sid);
  return SidToBytes(sid);
}

bool Win32Security::HasCheckTokenMembership() { return FindCheckTokenMembership() != nullptr; }

std::optional<bool> Win32Security::CheckTokenMembership(const SidBytes& sid) {
  const CheckTokenMembershipFn check = FindCheckTokenMembership();
  // A SID longer than the largest legal SID would overrun the aligned buffer below, so it is
  // refused.
  if (!check || sid.size() > SECURITY_MAX_SID_SIZE) return std::nullopt;
  // The SID in memory of the alignment the system expects.
  DWORD aligned[(SECURITY_MAX_SID_SIZE + sizeof(DWORD) - 1) / sizeof(DWORD)] = {};
  CopyMemory(aligned, sid.data(), sid.size());
  BOOL member = FALSE;
  // A null token makes the check use the thread's impersonation token, or the process token when
  // the thread is not impersonating.
  if (!check(nullptr, aligned, &member)) return std::nullopt;
  return member != FALSE;
}

TokenGroupsResult Win32Security::TokenGroups(TokenSource source) {
  TokenGroupsResult result;
  HANDLE token = nullptr;
  if (source == TokenSource::Thread) {
    // OpenAsSelf TRUE opens the token with the process's own security context rather than the
    // impersonated one.
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) {
      // A thread that is not impersonating has no token, which is reported as NoToken so the
      // caller can turn to the process token; any other failure keeps the status the result
      // started with.
      if (GetLastError() == ERROR_NO_TOKEN) result.status = TokenGroupsResult::Status::NoToken;
      return result;
    }
  } else if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    return result;
  }
  const UniqueHandle owned(token);
  DWORD size = 0;
  // This first call, with no buffer, only learns the size. Succeeding here, or failing for any
  // reason other than a short buffer, means the groups cannot be read.
  if (GetTokenInformation(token, ::TokenGroups, nullptr, 0, &size) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return result;
  // DWORD elements keep the structure aligned.
  std::vector<DWORD> buffer((size + sizeof(DWORD) - 1) / sizeof(DWORD));
  if (!GetTokenInformation(token, ::TokenGroups, buffer.data(), size, &size)) return result;
  const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
  for (DWORD i = 0; i < groups->GroupCount; ++i)
    result.groups.push_back({SidToBytes(groups->Groups[i].Sid), groups->Groups[i].Attributes});
  result.status = TokenGroupsResult::Status::Ok;
  return result;
}

}  // namespace qz
