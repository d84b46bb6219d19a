#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "doubles/MemoryWindows.h"
#include "platform/Dialogs.h"
#include "platform/MessagePump.h"
#include "platform/Process.h"
#include "platform/ProcessProof.h"
#include "platform/Shell.h"

namespace qz::test {

// Thrown by FakeProcess::Terminate in place of ending the test process.
struct ProcessTerminated {
  int exitCode;
};

// The running process and its proof of who started it.
class FakeProcess : public IProcess, public IProcessProof {
 public:
  std::string ProgramPath() override { return programPath; }
  std::vector<std::string> Arguments() override { return arguments; }
  // `commandLine` when set; else the arguments after a program name,
  // unquoted, as a user types them.
  std::string CommandLine() override {
    if (!commandLine.empty()) return commandLine;
    std::string line = "setup.exe";
    for (const std::string& argument : arguments) line += " " + argument;
    return line;
  }
  std::string TempFolder() override { return tempFolder; }
  std::uint32_t ClockSeed() override { return seed; }
  [[noreturn]] void Terminate(int exitCode) override { throw ProcessTerminated{exitCode}; }
  bool StartAndWait(const std::string& commandLine, const std::string& workingFolder, int show) override {
    return StartAndWaitForExitCode(commandLine, workingFolder, show).has_value();
  }
  std::optional<std::uint32_t> StartAndWaitForExitCode(const std::string& commandLine,
                                                       const std::string& workingFolder, int show) override {
    started.push_back({commandLine, workingFolder, show, true});
    const bool ran = onStart ? onStart(commandLine) : startSucceeds;
    if (!ran) {
      lastError = startError;
      return std::nullopt;
    }
    return exitCode;
  }
  bool Start(const std::string& commandLine, const std::string& workingFolder, int show) override {
    started.push_back({commandLine, workingFolder, show, false});
    const bool ran = onStart ? onStart(commandLine) : startSucceeds;
    if (!ran) lastError = startError;
    return ran;
  }
  std::uint32_t LastError() override { return lastError; }
  // The system's texts of the codes the tests meet, as an English Windows
  // gives them (without the final period); none for another code.
  std::string ErrorText(std::uint32_t code) override {
    switch (code) {
      case 2: return "The system cannot find the file specified";
      case 3: return "The system cannot find the path specified";
      case 5: return "Access is denied";
      case 32: return "The process cannot access the file because it is being used by another process";
      case 126: return "The specified module could not be found";
      case 127: return "The specified procedure could not be found";
      case 193: return "%1 is not a valid Win32 application";
      case 0x80004005u: return "Unspecified error";
      case 0x80070005u: return "Access is denied";
      default: return {};
    }
  }
  // The code a failing start leaves (ERROR_FILE_NOT_FOUND unless set).
  std::uint32_t startError = 2;
  std::uint32_t lastError = 0;
  std::uint32_t ProcessId() override { return processId; }
  bool WaitForExit(std::uint32_t id, unsigned timeoutMs) override {
    waitedFor.push_back({id, timeoutMs});
    if (onWait) onWait(id);
    return waitEnds;
  }

  // As the system does: the handle goes into this process's own table.
  std::uint32_t InheritableSelfHandle() override {
    if (selfHandle != 0) handles[selfHandle] = ProcessIdentity{processId, programPath, elevated};
    return selfHandle;
  }
  std::optional<ProcessIdentity> IdentifyProcessHandle(std::uint32_t handle) override {
    const auto found = handles.find(handle);
    if (found == handles.end()) return std::nullopt;
    return found->second;
  }
  std::uint32_t ParentProcessId() override { return parentId; }
  bool Elevated() override { return elevated; }
  std::optional<std::uint32_t> StartInheriting(const std::string& commandLine, const std::string& workingFolder,
                                               int show, bool wait) override {
    started.push_back({commandLine, workingFolder, show, wait, true});
    const bool ran = onStart ? onStart(commandLine) : startSucceeds;
    if (!ran) return std::nullopt;
    return wait ? exitCode : 0;
  }
  bool WaitForProcessHandle(std::uint32_t handle, unsigned timeoutMs) override {
    waitedForHandles.push_back({handle, timeoutMs});
    const auto found = handles.find(handle);
    if (found == handles.end()) return false;
    if (onWait) onWait(found->second.id);
    return waitEnds;
  }

  struct Started {
    std::string commandLine;
    std::string workingFolder;
    int show;
    bool waited = true;
    bool inheriting = false;  // started with this process's inheritable handles
  };
  std::vector<Started> started;
  bool startSucceeds = true;
  // Stands for what the started program does; its result says whether it started.
  std::function<bool(const std::string& commandLine)> onStart;
  // The exit code of a program waited for.
  std::uint32_t exitCode = 0;
  std::uint32_t processId = 4242;
  // Processes waited for: id and time limit.
  std::vector<std::pair<std::uint32_t, unsigned>> waitedFor;
  bool waitEnds = true;
  // Stands for the process ending while it is waited for.
  std::function<void(std::uint32_t id)> onWait;

  // The process handles in this process's table (inherited ones too), by value.
  std::map<std::uint32_t, ProcessIdentity> handles;
  std::uint32_t selfHandle = 0x1F4;
  std::vector<std::pair<std::uint32_t, unsigned>> waitedForHandles;
  std::uint32_t parentId = 0;
  bool elevated = true;

  std::string programPath = "C:\\Media\\setup.exe";
  std::vector<std::string> arguments;
  std::string commandLine;
  std::string tempFolder = "C:\\Temp";
  std::uint32_t seed = 12345;
};

struct ShownMessage {
  WindowHandle owner;
  std::string text;
  std::string caption;
  unsigned flags;
};

class FakeDialogs : public IDialogs {
 public:
  int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, unsigned flags) override {
    shown.push_back({owner, text, caption, flags});
    if (onShow) return onShow(shown.back());
    if (answers.empty()) return mb::kIdOk;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::vector<ShownMessage> shown;
  std::deque<int> answers;
  // Stands for the user answering a box (and what they do before); used in
  // place of answers when set.
  std::function<int(const ShownMessage&)> onShow;

  std::optional<std::string> BrowseForFolder(WindowHandle owner, const std::string& title) override {
    browsed.push_back({owner, title});
    if (folders.empty()) return std::nullopt;
    std::optional<std::string> folder = folders.front();
    folders.pop_front();
    return folder;
  }
  struct Browse {
    WindowHandle owner;
    std::string title;
  };
  std::vector<Browse> browsed;
  std::deque<std::optional<std::string>> folders;  // answers of the folder dialog; none: cancelled
};

class FakePump : public IMessagePump {
 public:
  void ProcessMessages() override {
    ++pumps;
    if (onPump) onPump();
    if (windows) windows->DispatchPosted();
  }
  void Sleep(unsigned milliseconds) override { slept += milliseconds; }
  // Every call counts as due: the tests see each step's pump.
  void KeepAlive() override { ProcessMessages(); }
  int pumps = 0;
  unsigned slept = 0;
  // Stands for the messages that wait (a click on Cancel, say).
  std::function<void()> onPump;
  // Whose posted messages a pump handles.
  MemoryWindowSystem* windows = nullptr;
};

class FakeShell : public IShell {
 public:
  bool OpenFile(const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  bool Execute(WindowHandle owner, const std::string& verb, const std::string& file, const std::string& parameters,
               const std::string& folder, int show) override {
    executed.push_back({owner, verb, file, parameters, folder, show});
    if (!executeSucceeds) lastError = executeError;
    return executeSucceeds;
  }
  std::uint32_t LastError() override { return lastError; }
  std::uint32_t lastError = 0;
  std::uint32_t executeError = 2;  // ERROR_FILE_NOT_FOUND, as the shell gives it for a missing file
  struct Execution {
    WindowHandle owner;
    std::string verb;
    std::string file;
    std::string parameters;
    std::string folder;
    int show;
  };
  std::vector<std::string> opened;
  std::vector<Execution> executed;
  bool executeSucceeds = true;
};

}  // namespace qz::test
