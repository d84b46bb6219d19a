#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qz {

// What the system tells of a process that a handle names.
struct ProcessIdentity {
  std::uint32_t id = 0;
  std::string image;      // its program file's full path
  bool elevated = false;  // as IProcessProof::Elevated tells it of this process
};

// Proof of who started a program, which a forged command line cannot give:
// an inherited handle to the starting process, and what the system tells
// of the process behind it. Only the uninstaller needs it.
class IProcessProof {
 public:
  virtual ~IProcessProof() = default;
  // A handle to this process that programs started by StartInheriting
  // inherit (and pass on to theirs), with the same value in their handle
  // table; 0 when none can be made.
  virtual std::uint32_t InheritableSelfHandle() = 0;
  // The process that a handle value of this process names; nullopt when
  // the value names no process handle here.
  virtual std::optional<ProcessIdentity> IdentifyProcessHandle(std::uint32_t handle) = 0;
  // The id of the process that started this one (0 when unknown); that
  // process may have ended and its id been reused.
  virtual std::uint32_t ParentProcessId() = 0;
  // Whether this process runs with an elevated token (on systems without
  // elevation: whether its token holds the Administrators group).
  virtual bool Elevated() = 0;
  // Starts a program as IProcess::Start does, except that it inherits this process's
  // inheritable handles. With `wait`: waits without a time limit and returns
  // its exit code; without: 0 once it runs. nullopt when it could not be
  // started.
  virtual std::optional<std::uint32_t> StartInheriting(const std::string& commandLine,
                                                       const std::string& workingFolder, int show, bool wait) = 0;
  // Waits until the process that a handle value names has ended, at most
  // timeoutMs; true when it has ended.
  virtual bool WaitForProcessHandle(std::uint32_t handle, unsigned timeoutMs) = 0;
};

}  // namespace qz
