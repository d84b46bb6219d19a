#pragma once
#include <string>
#include <vector>

namespace qz {

struct Platform;
class TextMacros;
class UninstallRecord;

enum class CommandStage {
  Startup,     // start-up: "Before Installation" lines run
  InstallRun,  // the end of the install run: "After Installation" lines run, the uninstall stages are recorded
};

// One [Commands] line in a stage, logged with its outcome. record: the
// uninstall record of the run (null at start-up). False when the line
// failed or was passed over (too few fields, an unknown stage); start-up
// acts only on its own lines and leaves the faults of the others to the
// install run.
bool RunCommandLine(Platform& platform, TextMacros& macros, CommandStage stage, const std::string& line,
                    UninstallRecord* record);

// One [Variables] line: reads the variable's value and appends
// "name?value" to the user variables. False (logged) when the line is
// passed over for too few fields.
bool DefineVariable(Platform& platform, TextMacros& macros, const std::string& line,
                    std::vector<std::string>& userVariables);

}  // namespace qz
