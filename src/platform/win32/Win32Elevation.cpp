/*
 * Tells whether a token carries administrator power. The elevation query is tried first; where it
 * fails, the token's group list is searched for the Administrators group.
 */
#include "platform/win32/Win32Elevation.h"

#include <memory>
#include <vector>

namespace qz {

namespace {

// TOKEN_INFORMATION_CLASS value of TokenElevation: older headers and
// systems do not know it (XP answers ERROR_INVALID_PARAMETER).
constexpr int kTokenElevation = 20;

struct SidFree {
  void operator()(void* sid) const { FreeSid(sid); }
};

// Two-pass read: the first call only learns the size the group list needs, and the second fills a
// buffer of that size.
bool HoldsAdministrators(HANDLE token) {
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID raw = nullptr;
  if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &raw))
    return false;
  const std::unique_ptr<void, SidFree> administrators(raw);
  DWORD size = 0;
  GetTokenInformation(token, TokenGroups, nullptr, 0, &size);
  if (size == 0) return false;
  std::vector<unsigned char> buffer(size);
  if (!GetTokenInformation(token, TokenGroups, buffer.data(), size, &size)) return false;
  const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
  for (DWORD i = 0; i < groups->GroupCount; ++i) {
    const SID_AND_ATTRIBUTES& group = groups->Groups[i];
    // A group counts only when it is enabled and not deny-only, so a filtered token whose
    // Administrators entry is kept only for denying reports false.
    if ((group.Attributes & SE_GROUP_ENABLED) && !(group.Attributes & SE_GROUP_USE_FOR_DENY_ONLY) &&
        EqualSid(group.Sid, administrators.get()))
      return true;
  }
  return false;
}

}  // namespace

bool TokenIsElevated(HANDLE token) {
  DWORD elevated = 0;
  DWORD size = 0;
  if (GetTokenInformation(token, static_cast<TOKEN_INFORMATION_CLASS>(kTokenElevation), &elevated, sizeof elevated,
                          &size))
    return elevated != 0;
  return HoldsAdministrators(token);
}

bool ProcessIsElevated() {
  HANDLE token = nullptr;
  // A token that cannot be opened counts as not elevated.
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  const bool elevated = TokenIsElevated(token);
  CloseHandle(token);
  return elevated;
}

}  // namespace qz
