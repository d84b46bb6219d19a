/*
 * Declares the Windows implementation of the security queries that ISecurity defines.
 */
#pragma once
#include "platform/Security.h"

namespace qz {

class Win32Security : public ISecurity {
 public:
  std::uint32_t VersionMajor() override;
  std::optional<SidBytes> BuiltinGroupSid(std::uint32_t rid) override;
  bool HasCheckTokenMembership() override;
  std::optional<bool> CheckTokenMembership(const SidBytes& sid) override;
  TokenGroupsResult TokenGroups(TokenSource source) override;
};

}  // namespace qz
