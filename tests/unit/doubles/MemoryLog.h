#pragma once
#include <string>
#include <vector>

#include "platform/Log.h"

namespace qz::test {

// The log as the lines written, without time stamps. Started as the real
// one is: the file asked for, or "<kind> Log 2024-05-01 #001.txt" in the
// temporary folder; `startFails` stands for a file that cannot be created.
class MemoryLog : public ILog {
 public:
  std::string Start(const LogRequest& request, const std::string& tempFolder, const char* kind) override {
    starts.push_back(request.path.empty() ? tempFolder + "\\" + LogFileName(kind, LogTime{2024, 5, 1}, 1) : request.path);
    if (startFails) return {};
    started = true;
    return starts.back();
  }
  std::string Path() const override { return started && !starts.empty() ? starts.back() : std::string(); }
  void Line(std::string_view text) override {
    if (started) lines.emplace_back(text);
  }
  // The lines, each followed by a line break.
  std::string Text() const {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }

  std::vector<std::string> starts;
  std::vector<std::string> lines;
  bool started = false;
  bool startFails = false;
};

}  // namespace qz::test
