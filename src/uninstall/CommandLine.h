#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace qz {

// The name of the uninstaller's copy in the temporary folder: the process
// that a setup program waits for after an uninstallation.
inline constexpr const char* kUninstallerCopyName = "QZUninstall.exe";
// The record's name beside the original program.
inline constexpr const char* kRecordName = "Uninstall.ini";

// How the uninstaller was started. Windows, a setup program or a user
// start the original program, with no more than "/s" and "/log"; the original starts
// its copy with its own path and process id and the value of a handle to
// itself that the copy inherits, and the copy starts itself once more,
// passing that handle on, as the helper that removes the original's file
// and folder once it has ended. A command line can be forged; the
// inherited handle cannot (HandOverRefusal).
struct UninstallCommand {
  enum class Role {
    Original,  // copy yourself and let the copy work
    Copy,      // undo the installation whose record lies beside `original`
    Helper,    // remove the original's file and folder once it has ended
  };
  Role role = Role::Original;
  bool silent = false;          // "/s" anywhere: no question, no box
  std::string original;         // the original program's path
  std::uint32_t originalId = 0;  // its process id
  std::uint32_t originalHandle = 0;  // the inherited handle to it
  // "/log" or "/log=FILE" anywhere; the original passes the file it started
  // on to the copy, and the copy to the helper, so that one log holds all.
  LogRequest log;
};

// Reads the arguments (as the system splits them). Arguments the program
// does not know are passed over.
UninstallCommand ReadUninstallCommand(const std::vector<std::string>& arguments);

// The command line that starts `program` in the command's role, read back
// by ReadUninstallCommand.
std::string UninstallCommandLine(const std::string& program, const UninstallCommand& command);

}  // namespace qz
