#pragma once
#include <string>

namespace qz {

struct RunContext;

// One [Others] line of the install run: a font, ActiveX library, type library, screen saver or wallpaper.
void ApplyOtherLine(const RunContext& run, const std::string& line);

}  // namespace qz
