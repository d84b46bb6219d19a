#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz {

// A security identifier in its binary form (revision, sub-authority count,
// six-byte authority, little-endian sub-authorities), as the system lays it
// out in memory. Two SIDs are the same when their bytes are.
using SidBytes = std::string;

// Group attributes of a token entry.
namespace group_attribute {
inline constexpr std::uint32_t kEnabled = 0x00000004;      // SE_GROUP_ENABLED
inline constexpr std::uint32_t kUseForDenyOnly = 0x00000010;  // SE_GROUP_USE_FOR_DENY_ONLY
}  // namespace group_attribute

struct TokenGroup {
  SidBytes sid;
  std::uint32_t attributes = 0;
};

// Which access token to read.
enum class TokenSource {
  Thread,   // the token the current thread impersonates, opened as self
  Process,  // the token of the current process
};

struct TokenGroupsResult {
  enum class Status {
    Ok,
    NoToken,  // the thread impersonates nobody (ERROR_NO_TOKEN)
    Failed,   // the token could not be opened or read
  };
  Status status = Status::Failed;
  std::vector<TokenGroup> groups;  // filled when Ok
};

// Group membership of the current user.
class ISecurity {
 public:
  virtual ~ISecurity() = default;
  // The major version that GetVersion reports.
  virtual std::uint32_t VersionMajor() = 0;
  // The SID of the built-in group S-1-5-32-rid as the system builds it;
  // nullopt when it cannot.
  virtual std::optional<SidBytes> BuiltinGroupSid(std::uint32_t rid) = 0;
  // Whether the system has CheckTokenMembership.
  virtual bool HasCheckTokenMembership() = 0;
  // CheckTokenMembership with the calling thread's effective token; nullopt
  // when the call fails.
  virtual std::optional<bool> CheckTokenMembership(const SidBytes& sid) = 0;
  // The groups of a token (TokenGroups information).
  virtual TokenGroupsResult TokenGroups(TokenSource source) = 0;
};

}  // namespace qz
