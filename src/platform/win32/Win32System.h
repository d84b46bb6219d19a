/*
 * Declares the Win32 services for processes, process identity, dialogs, the message pump and the
 * shell, each implementing one platform interface. Win32Process and Win32Shell store the failure
 * code of their own calls in lastError_, which LastError returns until a later call overwrites it.
 * The message pump holds its window system by pointer, so that window system must outlive the
 * pump's use of it.
 */
#pragma once
#include "platform/Dialogs.h"
#include "platform/MessagePump.h"
#include "platform/Process.h"
#include "platform/ProcessProof.h"
#include "platform/Shell.h"

namespace qz {

// LastError reflects only the most recent failed start; successful calls do not reset it.
class Win32Process : public IProcess {
 public:
  std::string ProgramPath() override;
  std::vector<std::string> Arguments() override;
  std::string CommandLine() override;
  std::string TempFolder() override;
  std::uint32_t ClockSeed() override;
  // Ends the whole process at once with the given exit code.
  [[noreturn]] void Terminate(int exitCode) override;
  bool StartAndWait(const std::string& commandLine, const std::string& workingFolder, int show) override;
  std::optional<std::uint32_t> StartAndWaitForExitCode(const std::string& commandLine,
                                                       const std::string& workingFolder, int show) override;
  bool Start(const std::string& commandLine, const std::string& workingFolder, int show) override;
  std::uint32_t LastError() override { return lastError_; }
  std::string ErrorText(std::uint32_t code) override;
  std::uint32_t ProcessId() override;
  bool WaitForExit(std::uint32_t processId, unsigned timeoutMs) override;

 private:
  // Stays zero until a start fails.
  std::uint32_t lastError_ = 0;
};

// Win32ProcessIdentity.cpp, but StartInheriting (Win32System.cpp).
class Win32ProcessProof : public IProcessProof {
 public:
  std::uint32_t InheritableSelfHandle() override;
  std::optional<ProcessIdentity> IdentifyProcessHandle(std::uint32_t handle) override;
  std::uint32_t ParentProcessId() override;
  bool Elevated() override;
  std::optional<std::uint32_t> StartInheriting(const std::string& commandLine, const std::string& workingFolder,
                                               int show, bool wait) override;
  bool WaitForProcessHandle(std::uint32_t handle, unsigned timeoutMs) override;
};

class Win32Dialogs : public IDialogs {
 public:
  int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, unsigned flags) override;
  std::optional<std::string> BrowseForFolder(WindowHandle owner, const std::string& title) override;  // Win32FolderDialog.cpp
};

class Win32MessagePump : public IMessagePump {
 public:
  void ProcessMessages() override;
  void Sleep(unsigned milliseconds) override;
  void KeepAlive() override;
  // The window system whose form takes its keys from the messages pumped.
  void Attach(class Win32WindowSystem& windows) { windows_ = &windows; }

 private:
  unsigned lastPump_ = 0;
  // Not owned, and null until Attach is called.
  Win32WindowSystem* windows_ = nullptr;
};

class Win32Shell : public IShell {
 public:
  bool OpenFile(const std::string& path) override;
  bool Execute(WindowHandle owner, const std::string& verb, const std::string& file, const std::string& parameters,
               const std::string& folder, int show) override;
  std::uint32_t LastError() override { return lastError_; }

 private:
  // Written on every Execute: ERROR_MOD_NOT_FOUND when shell32 cannot be bound, otherwise the
  // thread's last error or the shell's own code.
  std::uint32_t lastError_ = 0;
};

}  // namespace qz
