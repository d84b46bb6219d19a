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

// One [Commands] line in a stage. record: the uninstall record of the run
// (null at start-up).
void RunCommandLine(Platform& platform, TextMacros& macros, CommandStage stage, const std::string& line,
                    UninstallRecord* record);

// One [Variables] line: reads the variable's value and appends
// "name?value" to the user variables.
void DefineVariable(Platform& platform, TextMacros& macros, const std::string& line,
                    std::vector<std::string>& userVariables);

}  // namespace qz
