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
// messages and offers: a failed check ends with its message (no owner, the
// caption "Setup - " and the application's title); Retry on the
// running-program message, and a local installer run from an offer, start
// the checks again from the first.
PrerequisiteOutcome RunPrerequisiteChecks(const PrerequisiteParts& parts);

}  // namespace qz
