#pragma once

namespace qz {

struct Wizard;

// The key under HKEY_LOCAL_MACHINE that an installation of the application
// registers itself with, followed by the application's name.
inline constexpr const char* kUninstallKeyPrefix = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// The program whose end start-up waits for after an uninstaller returned.
inline constexpr const char* kUninstallerProcess = "QZUninstall.exe";

// Looks for an earlier installation of the application and deals with it:
// installs over it, or has the user uninstall it first, or ends the program
// (an update without an installation, an uninstall refused). With
// "/s /suppressmsgboxes" the uninstall is done without asking (our own
// uninstaller silently, into this run's log) and an installation still
// there afterwards ends the program, as nobody could be asked again. Once
// this run had the earlier installation removed, an update-only package
// installs in its place.
void HandleEarlierInstallation(Wizard& wizard);

}  // namespace qz
