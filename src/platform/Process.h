#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz {

// The running process: its own file, its arguments, its end.
class IProcess {
 public:
  virtual ~IProcess() = default;
  // Full path of the program file as the system reports it.
  virtual std::string ProgramPath() = 0;
  // Arguments after the program name, split as the system splits them.
  virtual std::vector<std::string> Arguments() = 0;
  // The whole command line as the system gave it, program name included.
  virtual std::string CommandLine() = 0;
  // The temporary folder, without a trailing "\".
  virtual std::string TempFolder() = 0;
  // A value of the clock, for seeding the random generator.
  virtual std::uint32_t ClockSeed() = 0;
  // Ends the process at once with the given exit code.
  [[noreturn]] virtual void Terminate(int exitCode) = 0;
  // Starts a program (CreateProcessA with this command line and no
  // application name, the window state, a new console, normal priority, no
  // inherited handles, the working folder when not empty) and waits without
  // a time limit until it ends, without handling messages. False when it
  // could not be started.
  virtual bool StartAndWait(const std::string& commandLine, const std::string& workingFolder, int show) = 0;
  // The same, and the program's exit code; nullopt when it could not be
  // started.
  virtual std::optional<std::uint32_t> StartAndWaitForExitCode(const std::string& commandLine,
                                                               const std::string& workingFolder, int show) = 0;
  // Starts a program as StartAndWait does, without waiting. False when it
  // could not be started.
  virtual bool Start(const std::string& commandLine, const std::string& workingFolder, int show) = 0;
  // The system's error code of the last start that failed, for the log.
  virtual std::uint32_t LastError() = 0;
  // The system's text for an error code, in the system's language, without
  // its final line break and period ("Access is denied"); empty when the
  // system has none.
  virtual std::string ErrorText(std::uint32_t code) = 0;
  // This process's id.
  virtual std::uint32_t ProcessId() = 0;
  // Waits until the process of that id has ended, at most timeoutMs; true
  // when it has ended (or no such process runs).
  virtual bool WaitForExit(std::uint32_t processId, unsigned timeoutMs) = 0;
};

// Window states of a started program (SW_ values).
namespace show_window {
inline constexpr int kHide = 0;
inline constexpr int kNormal = 1;
inline constexpr int kMinimized = 2;
inline constexpr int kMaximized = 3;
}  // namespace show_window

// Exit codes of the program.
namespace exit_code {
inline constexpr int kCompleted = 0;
inline constexpr int kEndedBeforeInstall = 1;
inline constexpr int kInstallStopped = 2;
inline constexpr int kCompletedWithErrors = 3;
}  // namespace exit_code

}  // namespace qz
