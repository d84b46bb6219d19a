#include "actions/Commands.h"

namespace qz {

void RunCommandLine(Platform&, TextMacros&, CommandStage, const std::string&, UninstallRecord*) {
  // Not built yet: no command runs.
}

void DefineVariable(Platform&, TextMacros&, const std::string&, std::vector<std::string>&) {
  // Not built yet: no variable is defined.
}

}  // namespace qz
