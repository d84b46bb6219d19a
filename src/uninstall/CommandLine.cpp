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

// An argument in quotes, so that its blanks stay inside it. Paths end in no
// "\", which would take the closing quote for a character.
std::string Quoted(std::string_view argument) {
  std::string quoted = " \"";
  quoted += argument;
  return quoted + "\"";
}

}  // namespace

UninstallCommand ReadUninstallCommand(const std::vector<std::string>& arguments) {
  UninstallCommand command;
  bool helper = false;
  for (const std::string& argument : arguments) {
    const std::string_view a = argument;
    if (a == kSilent) {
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
