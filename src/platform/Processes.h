#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz {

// One process of a system snapshot.
struct ProcessEntry {
  std::uint32_t id = 0;
  // The executable as the system reports it: a full path on Windows 9x, the
  // file name on NT (at most 260 characters).
  std::string exeName;
};

// What IsWow64Process says about the current process.
enum class Wow64Answer {
  FunctionAbsent,  // the system has no IsWow64Process
  CallFailed,      // it returned false
  Native,          // flag false
  Wow64,           // flag true: a 32-bit process on 64-bit Windows
};

// The processes of the system and the platform of this one.
class IProcessQueries {
 public:
  virtual ~IProcessQueries() = default;
  // Every process of a Tool Help snapshot, in the system's order; nullopt
  // when the Tool Help functions are missing or the snapshot fails.
  virtual std::optional<std::vector<ProcessEntry>> Snapshot() = 0;
  virtual Wow64Answer IsWow64Process() = 0;
};

}  // namespace qz
