#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qz {

// The run's log for the people who deploy a package unattended: one line
// per event. The real log stamps each line with the time, writes it as
// UTF-8 and hands it to the system before it returns, so that a crash or a
// kill keeps everything written before it.
struct LogRequest;

class ILog {
 public:
  virtual ~ILog() = default;
  // Starts the log the command line asked for: the file named (added to when
  // it exists), or a new "<kind> Log <date> #NNN.txt" in `tempFolder`. The
  // log's path; empty when it cannot be created.
  virtual std::string Start(const LogRequest& request, const std::string& tempFolder, const char* kind) = 0;
  // The path Start gave; empty while no log is kept (so that a program this
  // one starts can be told to add to the same file).
  virtual std::string Path() const = 0;
  // Adds a line (ANSI text, no line break); nothing until the log started.
  virtual void Line(std::string_view text) = 0;
  // The parts one after the other, as one line: line breaks in them are
  // written as " | ".
  void Write(std::initializer_list<std::string_view> parts);
};

// The program's version, as the log names it.
inline constexpr const char* kProgramVersion = "1.0";

struct LogTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// "2024-05-01 13:07:09.042  text": a line of the log file, without its
// line break.
std::string LogLineText(const LogTime& time, std::string_view text);

// "Setup Log 2024-05-01 #007.txt": the name of the number-th log of a day
// that "/log" alone creates in the temporary folder (`kind` "Setup" or
// "Uninstall").
std::string LogFileName(std::string_view kind, const LogTime& time, int number);

}  // namespace qz

namespace qz {

// What the command line asked of the log: "/log" (a new file in the
// temporary folder) or "/log=FILE" (that file, added to when it exists).
struct LogRequest {
  bool wanted = false;
  std::string path;  // empty: a new file in the temporary folder
};

// Reads one argument as the log switch, in any case; false when it is not
// one.
bool ReadLogSwitch(std::string_view argument, LogRequest& request);

// The argument that passes the log on to another process of the program:
// "/log=PATH", quoted.
std::string LogSwitchArgument(const std::string& path);

}  // namespace qz
