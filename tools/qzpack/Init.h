#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "DefaultAssets.h"

namespace qzpack {

// The starter project's files as compiled into qzpack (generated at build
// time from tools/qzpack/starter and the assets folder), by their source
// paths in the repository.
const std::vector<EmbeddedAsset>& StarterAssets();

// Writes a commented starter project into `folder` (created when missing):
// setup.ini with every page, an uninstaller, the Add/Remove entry and a
// shortcut; English.lng; a licence and a readme; one file to install.
// Throws PackError when the folder is not empty or cannot be written.
// Returns the files written, relative to the folder.
std::vector<std::string> InitProject(const std::filesystem::path& folder);

}  // namespace qzpack
