#include "uninstall/CommandLine.h"

#include <string_view>

#include "package/NumberText.h"

namespace qz {

namespace {

constexpr std::string_view kSilent = "/s";
constexpr std::string_view kOriginal = "/original=";
constexpr std::string_view kProcessId = "/pid=";
constexpr std::string_view kHelper = "/helper";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// An argument in quotes, so that its blanks stay inside it; "\" before the
// closing quote is doubled, as the system reads one there as escaping it.
std::string Quoted(std::string_view argument) {
  std::string quoted = " \"";
  quoted += argument;
  for (std::size_t i = argument.size(); i > 0 && argument[i - 1] == '\\'; --i) quoted += '\\';
  return quoted + "\"";
}

}  // namespace

UninstallCommand ReadUninstallCommand(const std::vector<std::string>& arguments) {
  UninstallCommand command;
  bool helper = false;
  for (const std::string& argument : arguments) {
    const std::string_view a = argument;
    if (ReadLogSwitch(a, command.log)) {
      continue;
    } else if (a == kSilent) {
      command.silent = true;
    } else if (StartsWith(a, kOriginal)) {
      command.original = std::string(a.substr(kOriginal.size()));
    } else if (StartsWith(a, kProcessId)) {
      command.originalId = static_cast<std::uint32_t>(ParseInt32(a.substr(kProcessId.size())).value_or(0));
    } else if (a == kHelper) {
      helper = true;
    } else if (helper && !a.empty() && a[0] != '/') {
      command.leftovers.push_back(argument);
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
  line += " " + std::string(kProcessId) + DecimalText(static_cast<std::int32_t>(command.originalId));
  if (command.role == UninstallCommand::Role::Helper) {
    line += " " + std::string(kHelper);
    for (const std::string& path : command.leftovers) line += Quoted(path);
  }
  return line;
}

}  // namespace qz
