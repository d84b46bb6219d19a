#pragma once
#include <array>
#include <string_view>

namespace qz {

// The sections of setup.ini that the setup program reads. The program reads
// them through these names, and qzpack and the author's reference list them
// from here, so that a section cannot be read without being known.
namespace setup_section {
inline constexpr const char* kSetup = "Setup";
inline constexpr const char* kFiles = "Files";
inline constexpr const char* kShortcuts = "Shortcuts";
inline constexpr const char* kRegistry = "Registry";
inline constexpr const char* kIni = "INI";
inline constexpr const char* kExtensions = "Extensions";
inline constexpr const char* kEnvironments = "Environments";
inline constexpr const char* kOthers = "Others";
inline constexpr const char* kCommands = "Commands";
inline constexpr const char* kVariables = "Variables";
}  // namespace setup_section

// Every section above, in the order in which the install run applies them
// ([Setup] and [Variables], read at start-up, first and last).
inline constexpr std::array<std::string_view, 10> kSetupSections = {
    setup_section::kSetup,      setup_section::kFiles,        setup_section::kShortcuts, setup_section::kRegistry,
    setup_section::kIni,        setup_section::kExtensions,   setup_section::kEnvironments,
    setup_section::kOthers,     setup_section::kCommands,     setup_section::kVariables,
};

}  // namespace qz
