/*
 * Reads the uninstaller's switches into an UninstallCommand and writes the command line that
 * starts the next stage. The role is settled only after every argument has been read: "/helper"
 * wins, otherwise a non-empty original path means Copy, and otherwise the role stays Original.
 * UninstallCommandLine writes the silent and log switches for every role, and for Copy and Helper
 * it adds the quoted original path, the process id and the handle, plus "/helper" for the helper.
 */
#include "uninstall/CommandLine.h"

#include <algorithm>
#include <string_view>

#include "platform/NumberText.h"

namespace qz {

namespace {

constexpr std::string_view kSilent = "/s";
constexpr std::string_view kOriginal = "/original=";
constexpr std::string_view kProcessId = "/pid=";
constexpr std::string_view kHandle = "/handle=";
constexpr std::string_view kHelper = "/helper";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// An argument in quotes, so that its blanks stay inside it; "\" before the
// closing quote is doubled, as the system reads one there as escaping it.
std::string Quoted(std::string_view argument) {
  // The leading blank separates the argument from what precedes it in the line.
  std::string quoted = " \"";
  quoted += argument;
  // Each trailing backslash is doubled: "C:\\Dir\\" ends in two backslashes before the closing
  // quote.
  for (std::size_t i = argument.size(); i > 0 && argument[i - 1] == '\\'; --i) quoted += '\\';
  return quoted + "\"";
}

// A number of the command line; 0 when it is none or negative.
std::uint32_t Number(std::string_view text) {
  // Text that is not a number, or "-5", gives 0.
  return static_cast<std::uint32_t>(std::max(ParseInt32(text).value_or(0), 0));
}

}  // namespace

UninstallCommand ReadUninstallCommand(const std::vector<std::string>& arguments) {
  UninstallCommand command;
  bool helper = false;
  for (const std::string& argument : arguments) {
    const std::string_view a = argument;
    // The log switch is tried first, so it is never read as any other switch.
    if (ReadLogSwitch(a, command.log)) {
      continue;
    } else if (a == kSilent) {
      command.silent = true;
    } else if (StartsWith(a, kOriginal)) {
      // When a switch is repeated, the last one wins.
      command.original = std::string(a.substr(kOriginal.size()));
    } else if (StartsWith(a, kProcessId)) {
      command.originalId = Number(a.substr(kProcessId.size()));
    } else if (StartsWith(a, kHandle)) {
      command.originalHandle = Number(a.substr(kHandle.size()));
    } else if (a == kHelper) {
      helper = true;
    }
  }
  if (helper)
    command.role = UninstallCommand::Role::Helper;
  else if (!command.original.empty())
    command.role = UninstallCommand::Role::Copy;
  return command;
}

std::string UninstallCommandLine(const std::string& program, const UninstallCommand& command) {
  std::string line = "\"" + program + "\"";
  if (command.silent) line += " /s";
  if (command.log.wanted) line += " " + LogSwitchArgument(command.log.path);
  if (command.role == UninstallCommand::Role::Original) return line;
  line += Quoted(std::string(kOriginal) + command.original);
  // Both numbers are written as decimal text, which Number reads back.
  line += " " + std::string(kProcessId) + DecimalText(static_cast<std::int32_t>(command.originalId));
  line += " " + std::string(kHandle) + DecimalText(static_cast<std::int32_t>(command.originalHandle));
  if (command.role == UninstallCommand::Role::Helper) line += " " + std::string(kHelper);
  return line;
}

}  // namespace qz
