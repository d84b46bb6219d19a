/*
 * Builds the log's text: lines stamped with date and time, the names of new log files, and several
 * parts joined into one line. It also reads the /log command-line switch and writes it for another
 * process.
 */
#include "platform/Log.h"

namespace qz {

namespace {

// The value in decimal, with leading zeros to `digits` places.
void AppendDigits(std::string& out, int value, int digits) {
  // Exactly `digits` places are written, at most 11, so higher digits drop: 1234 to three places
  // gives "234".
  char text[12];
  int at = digits;
  text[at] = '\0';
  while (at > 0) {
    text[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out += text;
}

void AppendDate(std::string& out, const LogTime& t) {
  AppendDigits(out, t.year, 4);
  out += '-';
  AppendDigits(out, t.month, 2);
  out += '-';
  AppendDigits(out, t.day, 2);
}

}  // namespace

void ILog::Write(std::initializer_list<std::string_view> parts) {
  // A line of the log stays one line: a text of several (a box's text, the
  // system's message) shows its line breaks as " | ".
  std::string line;
  for (std::string_view part : parts) {
    for (std::size_t i = 0; i < part.size(); ++i) {
      const char c = part[i];
      if (c != '\r' && c != '\n') {
        line += c;
        continue;
      }
      // A CR LF pair counts as one break, so "a\r\nb" becomes "a | b"; a lone CR or LF also gives
      // " | ".
      if (c == '\r' && i + 1 < part.size() && part[i + 1] == '\n') ++i;
      line += " | ";
    }
  }
  Line(line);
}

std::string LogLineText(const LogTime& time, std::string_view text) {
  std::string line;
  AppendDate(line, time);
  line += ' ';
  AppendDigits(line, time.hour, 2);
  line += ':';
  AppendDigits(line, time.minute, 2);
  line += ':';
  AppendDigits(line, time.second, 2);
  line += '.';
  AppendDigits(line, time.millisecond, 3);
  line += "  ";
  line += text;
  return line;
}

std::string LogFileName(std::string_view kind, const LogTime& time, int number) {
  std::string name(kind);
  name += " Log ";
  AppendDate(name, time);
  name += " #";
  AppendDigits(name, number, 3);
  return name + ".txt";
}

}  // namespace qz

namespace qz {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != prefix[i]) return false;
  return true;
}

}  // namespace

bool ReadLogSwitch(std::string_view argument, LogRequest& request) {
  if (!StartsWithNoCase(argument, "/log")) return false;
  if (argument.size() == 4) {
    request = LogRequest{true, {}};
    return true;
  }
  // "/logx" is not the switch; "/log=" alone gives an empty path, which asks for a new file in the
  // temporary folder.
  if (argument[4] != '=') return false;
  request = LogRequest{true, std::string(argument.substr(5))};
  return true;
}

// The quotes keep a path with spaces as one argument.
std::string LogSwitchArgument(const std::string& path) { return "\"/log=" + path + "\""; }

}  // namespace qz
