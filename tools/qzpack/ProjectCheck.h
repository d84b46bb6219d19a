#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "IniDocument.h"

namespace qzpack {

// How a build or a check treats what the project check finds.
struct CheckOptions {
  bool strict = false;        // findings are errors: the build fails
  bool allowOutside = false;  // sources may lie outside the project folder
};

// A line of setup.ini that the setup program will read otherwise than its
// author most likely meant: where, and in one sentence what the program will
// do and the fix.
struct Finding {
  std::size_t line = 0;  // 1-based in setup.ini
  std::string section;   // as the file writes it
  std::string key;       // empty for a whole section
  std::string text;
};

// "setup.ini:LINE: [Section] key: text".
std::string FormatFinding(const Finding& finding);

// What the check knows of the project besides setup.ini.
struct ProjectFacts {
  const IniDocument& setupIni;
  int filesCount = 0;
  std::vector<std::string> languages;  // the packed language files, without ".lng"
  std::vector<std::string> texts;      // the packed licence and readme texts (L….rtf, R….rtf)
};

// Reads every section and line of setup.ini as the setup program will, and
// reports what it would do otherwise than written: unknown sections and
// [Setup] keys, action lines of the wrong field count, roots, value types,
// modes, window, stage and platform fields, flags, numbers and booleans that
// do not read as meant, unknown <Names>, a default language or a licence or
// readme text that the project lacks, [Files] destinations outside every
// folder variable, Uninstall/ShowAddRemove combinations that cannot work,
// and programs that the package cannot have installed. In file order. What
// reads as meant is not reported.
std::vector<Finding> CheckProject(const ProjectFacts& facts);

// The name in `known` nearest to `name` (letters compared without regard to
// case) when it is near enough to be a slip of the pen; empty otherwise.
std::string NearestName(const std::string& name, const std::vector<std::string>& known);

}  // namespace qzpack
