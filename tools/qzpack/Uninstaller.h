#pragma once
#include <filesystem>

#include "Project.h"

namespace qzpack {

// Where the uninstaller goes: the destination of its [Files] line.
inline constexpr const char* kUninstallerDestination = "<InstallDir>\\Uninstall.exe";

// The uninstaller that a project with [Setup] Uninstall=1 gets: one more
// [Files] line for kUninstallerDestination (overwrite, removed at
// uninstall) whose cabinet holds `uninstaller`, counted in FilesCount and
// FilesSize. A project that installs its own Uninstall.exe there keeps it.
// True when the line was added; throws PackError when the program is
// missing or its line has no free number.
bool AddUninstaller(Project& project, const std::filesystem::path& uninstaller);

}  // namespace qzpack
