#pragma once
#include <string>

namespace qz {

struct Platform;
class TextMacros;
class SetupConfig;
class IniFile;

enum class PrerequisiteOutcome {
  Passed,
  EndSetup,  // a check failed or the user ended; its message has been shown
};

struct PrerequisiteParts {
  Platform& platform;
  TextMacros& macros;
  const SetupConfig& config;
  const IniFile& language;
  std::string appTitle;
};

// The checks that setup.ini switches on, in their order, with their
// messages and offers.
PrerequisiteOutcome RunPrerequisiteChecks(const PrerequisiteParts& parts);

}  // namespace qz
