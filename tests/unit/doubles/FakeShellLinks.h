#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/ShellLinks.h"

namespace qz::test {

class MemoryFileSystem;

// Shell links kept beside the files of a MemoryFileSystem: saving writes
// the link file as the system would (a missing folder or a read-only file
// fails) and keeps what the link says for the test to read back.
class FakeShellLinks : public IShellLinks {
 public:
  explicit FakeShellLinks(MemoryFileSystem& files) : files_(files) {}
  ShellLinkResult Save(const std::string& linkPath, const ShellLink& link) override;
  // As the system's: REGDB_E_CLASSNOTREG without a link object, else the
  // file system's code as an HRESULT (0x80070003 for a missing folder).
  std::uint32_t LastError() override { return lastError; }
  std::uint32_t lastError = 0;

  // What the link file at the path says; nullopt when none was saved there.
  std::optional<ShellLink> Read(const std::string& linkPath) const;
  // False stands for a system whose shell-link object cannot be made.
  bool linkObjectAvailable = true;
  // Forgets the links and the count of saves (the files stay).
  void Clear() {
    links_.clear();
    saves = 0;
  }
  int saves = 0;

 private:
  MemoryFileSystem& files_;
  std::map<std::string, ShellLink> links_;  // by lower-case path
};

}  // namespace qz::test
