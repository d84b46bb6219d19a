#pragma once
#include "platform/ShellLinks.h"

namespace qz {

// Shell links through the shell's link object (IShellLinkA, IPersistFile).
// COM is started on the calling thread (a single-threaded apartment, the
// GUI thread) at the first link and ended with this object.
class Win32ShellLinks : public IShellLinks {
 public:
  Win32ShellLinks() = default;
  ~Win32ShellLinks() override;
  Win32ShellLinks(const Win32ShellLinks&) = delete;
  Win32ShellLinks& operator=(const Win32ShellLinks&) = delete;

  ShellLinkResult Save(const std::string& linkPath, const ShellLink& link) override;
  std::uint32_t LastError() override { return lastError_; }

 private:
  void StartCom();

  bool comTried_ = false;
  bool comStarted_ = false;  // CoInitialize succeeded and wants its CoUninitialize
  std::uint32_t lastError_ = 0;
};

}  // namespace qz
