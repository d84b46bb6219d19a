#pragma once
#include <string>

namespace qz {

struct RunContext;

// The record's header sections, in this order: [Messages] (the
// uninstaller's texts), [Updater] (the updater's texts), [General] (the
// installation's settings). Throws Error when the record cannot be written.
void WriteRecordHeader(const RunContext& run, const std::string& installDir);

// The Add/Remove Programs entry (kUninstallKeyBase and <AppName> under
// HKEY_LOCAL_MACHINE), its values in their order; a failure
// shows message 15 and sets InstallErrors. The key is recorded either way.
void RegisterUninstallEntry(const RunContext& run, const std::string& installDir);

// The key of the Add/Remove Programs entries.
inline constexpr const char* kUninstallKeyBase = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

}  // namespace qz
