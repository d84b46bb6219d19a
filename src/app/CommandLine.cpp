/*
 * Reads the setup program's command line and checks a destination folder. The mode switches ("/s",
 * "/n") count only as the exact first argument, and the other switches are matched without regard
 * to case. "/D=" is looked for in the raw command line rather than in the split arguments, so that
 * a path holding blanks stays whole.
 */
#include "app/CommandLine.h"

namespace qz {

namespace {

// Its three characters are both the prefix that IsDestinationSwitch tests and the length skipped
// before the path.
constexpr std::string_view kDestination = "/D=";
// A destination longer than this leaves too little of the system's path
// length for the files and folders of the package.
constexpr std::size_t kMaxDestination = 200;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The second argument must already be lower case; only ASCII A-Z in the first is folded.
bool EqualsNoCase(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (c != lower[i]) return false;
  }
  return true;
}

// The size test guards the three indexes; a bare "/D=" matches and yields an empty path.
bool IsDestinationSwitch(std::string_view argument) {
  return argument.size() >= kDestination.size() && argument[0] == '/' &&
         (argument[1] == 'D' || argument[1] == 'd') && argument[2] == '=';
}

// Where the arguments start: after the program's name, quoted or not.
std::size_t ArgumentsStart(std::string_view line) {
  // With an unclosed quote the whole line is the name and there are no arguments.
  std::size_t at = 0;
  if (!line.empty() && line[0] == '"') {
    at = line.find('"', 1);
    return at == std::string_view::npos ? line.size() : at + 1;
  }
  while (at < line.size() && !IsBlank(line[at])) ++at;
  return at;
}

// The text after the first "/D=" that begins an argument, to the end of the
// line, without quotes (a path holds none) and outer blanks.
std::optional<std::string> DestinationOf(std::string_view line) {
  // The switch counts only right after a blank, with one optional quote. For example, `setup.exe
  // /s /D=C:\My Apps ` gives "C:\My Apps". Every quote after "/D=" is dropped, not only the outer
  // ones.
  for (std::size_t at = ArgumentsStart(line); at < line.size(); ++at) {
    if (!IsBlank(line[at])) continue;
    std::size_t begin = at + 1;
    if (begin < line.size() && line[begin] == '"') ++begin;
    if (!IsDestinationSwitch(line.substr(begin, kDestination.size()))) continue;
    std::string path;
    for (char c : line.substr(begin + kDestination.size()))
      if (c != '"') path += c;
    while (!path.empty() && IsBlank(path.back())) path.pop_back();
    return path;
  }
  return std::nullopt;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

SetupCommand ReadSetupCommand(const std::vector<std::string>& arguments, std::string_view commandLine) {
  SetupCommand command;
  if (!arguments.empty()) {
    command.silent = arguments.front() == "/s";
    command.noPrerequisites = arguments.front() == "/n";
  }
  bool suppress = false;
  // The loop stops at a "/D=" argument, so words after it are never read as switches.
  for (const std::string& argument : arguments) {
    // Everything from "/D=" on is its path.
    if (IsDestinationSwitch(argument)) break;
    // An argument that ReadLogSwitch takes is not tested against the other switches.
    if (ReadLogSwitch(argument, command.log)) continue;
    if (EqualsNoCase(argument, "/suppressmsgboxes")) suppress = true;
    if (argument == "/?" || EqualsNoCase(argument, "/help")) command.help = true;
  }
  // "/suppressmsgboxes" without "/s" has no effect.
  command.suppressBoxes = suppress && command.silent;
  command.destination = DestinationOf(commandLine);
  return command;
}

bool IsUsableDestination(std::string_view path) {
  const bool drive = path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && path[2] == '\\';
  // Needs a character other than a backslash after "\\" and a later backslash: "\\srv\share"
  // passes, "\\srv" fails.
  const bool network = path.size() >= 5 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\' &&
                       path.find('\\', 3) != std::string_view::npos;
  if (!drive && !network) return false;
  if (path.size() > kMaxDestination) return false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (c < ' ' || std::string_view("<>\"|*?/").find(static_cast<char>(c)) != std::string_view::npos) return false;
    // A colon is allowed only as a drive's second character, so a network path with a colon fails.
    if (c == ':' && i != 1) return false;
  }
  return true;
}

const char* const kSwitchHelpText =
    "setup.exe [/s | /n] [/log[=FILE]] [/suppressmsgboxes] [/D=FOLDER]\r\n\r\n"
    "/s  no pages; /n  no prerequisite checks (first argument only)\r\n"
    "/log[=FILE]  write a log\r\n"
    "/suppressmsgboxes  with /s: no box waits; an earlier version is uninstalled first\r\n"
    "/D=FOLDER  the destination (full path, last, no quotes)\r\n\r\n"
    "Exit codes: 0 done, 1 not installed, 2 stopped and undone, 3 done, a line failed or passed over";

}  // namespace qz
