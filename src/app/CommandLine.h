#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace qz {

// What the setup program's command line asks for.
//
// "/s" (no pages) and "/n" (no prerequisite checks) count only as the first
// argument and only in lower case. The deployment switches count in any
// position and any case: "/log" or "/log=FILE", "/suppressmsgboxes",
// "/?" or "/help". "/D=PATH" sets the destination; it must come last, as
// the path runs to the end of the command line and may hold blanks without
// quotes. Arguments the program does not know are passed over.
struct SetupCommand {
  bool silent = false;
  bool noPrerequisites = false;
  LogRequest log;
  // Answer every message box with its default (only with "/s").
  bool suppressBoxes = false;
  bool help = false;
  std::optional<std::string> destination;
};

// Reads the arguments (as the system splits them) and the whole command
// line as the system gave it (for "/D=", which must not be split).
SetupCommand ReadSetupCommand(const std::vector<std::string>& arguments, std::string_view commandLine);

// Whether a destination can be installed to: a full path, "X:\..." or
// "\\server\share...", of no character that a file name cannot hold, and
// short enough to leave room for the files in it.
bool IsUsableDestination(std::string_view path);

// The text of the "/?" box.
extern const char* const kSwitchHelpText;

}  // namespace qz
