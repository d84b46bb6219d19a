#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/MessagePump.h"
#include "platform/Process.h"
#include "platform/Shell.h"

namespace qz::test {

// Thrown by FakeProcess::Terminate in place of ending the test process.
struct ProcessTerminated {
  int exitCode;
};

class FakeProcess : public IProcess {
 public:
  std::string ProgramPath() override { return programPath; }
  std::vector<std::string> Arguments() override { return arguments; }
  std::string TempFolder() override { return tempFolder; }
  std::uint32_t ClockSeed() override { return seed; }
  [[noreturn]] void Terminate(int exitCode) override { throw ProcessTerminated{exitCode}; }

  std::string programPath = "C:\\Media\\setup.exe";
  std::vector<std::string> arguments;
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
    if (answers.empty()) return mb::kIdOk;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::vector<ShownMessage> shown;
  std::deque<int> answers;
};

class FakePump : public IMessagePump {
 public:
  void ProcessMessages() override { ++pumps; }
  void Sleep(unsigned milliseconds) override { slept += milliseconds; }
  int pumps = 0;
  unsigned slept = 0;
};

class FakeShell : public IShell {
 public:
  bool OpenFile(const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  std::vector<std::string> opened;
};

}  // namespace qz::test
