#pragma once
#include <cstdint>
#include <string>

#include "package/IniFile.h"

namespace qz {

// The package's setup.ini: every key of its [Setup] section with its type
// and the default that applies when the key is missing. Nothing else spells
// a [Setup] key or its default.
class SetupConfig : public IniFile {
 public:
  using IniFile::IniFile;

  // application name; the <AppName> variable, captions, uninstall entry
  std::string AppName() const { return ReadString("Setup", "AppName", ""); }
  // application version; the <AppVersion> variable
  std::string AppVersion() const { return ReadString("Setup", "AppVersion", ""); }
  // the <CompanyName> variable; publisher of the uninstall entry
  std::string CompanyName() const { return ReadString("Setup", "CompanyName", ""); }
  // the <WebSite> variable
  std::string WebSite() const { return ReadString("Setup", "WebSite", ""); }
  // the <SupportLink> variable
  std::string SupportLink() const { return ReadString("Setup", "SupportLink", ""); }
  // the <BuildDate> variable
  std::string BuildDate() const { return ReadString("Setup", "BuildDate", ""); }
  // initial destination folder, macro-expanded
  std::string InstallationPath() const { return ReadString("Setup", "InstallationPath", ""); }
  // main program of the application; copied to the uninstall record
  std::string MainExecutable() const { return ReadString("Setup", "MainExecutable", ""); }
  // default Start-menu folder name
  std::string ProgramGroup() const { return ReadString("Setup", "ProgramGroup", ""); }
  // the Start-menu folder lies in the programs menu of all users instead of the current user's
  // (<ProgramGroup>, the offered folders, ProgramGroupDir)
  bool AllUsersMenu() const { return ReadBool("Setup", "AllUsersMenu", false); }
  // number of [Files] lines
  std::int32_t FilesCount() const { return ReadInteger("Setup", "FilesCount", 0); }
  // total size of the files in bytes: required space, estimated size
  std::int32_t FilesSize() const { return ReadInteger("Setup", "FilesSize", 0); }
  // Windows versions on which the installation may run
  bool Win9x() const { return ReadBool("Setup", "Win9x", true); }
  bool WinNT() const { return ReadBool("Setup", "WinNT", true); }
  bool Win2000() const { return ReadBool("Setup", "Win2000", true); }
  bool WinXP() const { return ReadBool("Setup", "WinXP", true); }
  bool WinSrv2003() const { return ReadBool("Setup", "WinSrv2003", true); }
  bool WinVista() const { return ReadBool("Setup", "WinVista", true); }
  bool Win7() const { return ReadBool("Setup", "Win7", true); }
  // require 64-bit Windows
  bool x64() const { return ReadBool("Setup", "x64", false); }
  // require administrator rights; copied to the uninstall record
  bool Admin() const { return ReadBool("Setup", "Admin", false); }
  // require a working Internet connection
  bool Internet() const { return ReadBool("Setup", "Internet", false); }
  // require that a named program is not running
  bool CloseApp() const { return ReadBool("Setup", "CloseApp", false); }
  // executable name of that program (expanded)
  std::string CloseAppFile() const { return ReadString("Setup", "CloseAppFile", ""); }
  // its display name in the message (expanded)
  std::string CloseAppText() const { return ReadString("Setup", "CloseAppText", ""); }
  // require the .NET Framework
  bool dotNET() const { return ReadBool("Setup", "dotNET", false); }
  // required .NET Framework version, an index 0 to 9 into the version table of
  std::int32_t dotNETVersion() const { return ReadInteger("Setup", "dotNETVersion", 0); }
  // download page offered for the .NET Framework
  std::string LinkDN() const { return ReadString("Setup", "LinkDN", ""); }
  // require Internet Explorer
  bool IE() const { return ReadBool("Setup", "IE", false); }
  // required Internet Explorer version; the text "X (10.0)" counts as 10.0
  std::string IEVersion() const { return ReadString("Setup", "IEVersion", "3.0"); }
  // download page for Internet Explorer
  std::string LinkIE() const { return ReadString("Setup", "LinkIE", ""); }
  // require Acrobat Reader
  bool AR() const { return ReadBool("Setup", "AR", false); }
  // required Acrobat Reader version
  std::string ARVersion() const { return ReadString("Setup", "ARVersion", "5.0"); }
  // download page for Acrobat Reader
  std::string LinkAR() const { return ReadString("Setup", "LinkAR", ""); }
  // require the Java runtime
  bool Java() const { return ReadBool("Setup", "Java", false); }
  // required Java version
  std::string JavaVersion() const { return ReadString("Setup", "JavaVersion", "1.2"); }
  // download page for Java
  std::string LinkJR() const { return ReadString("Setup", "LinkJR", ""); }
  // require SQL Server Compact
  bool SQL() const { return ReadBool("Setup", "SQL", false); }
  // required SQL Server Compact version, an index 0 to 3 into the version table of
  std::int32_t SQLVersion() const { return ReadInteger("Setup", "SQLVersion", 0); }
  // download page for SQL Server Compact
  std::string LinkSQL() const { return ReadString("Setup", "LinkSQL", ""); }
  // require SQL Server Express
  bool SQLE() const { return ReadBool("Setup", "SQLE", false); }
  // required SQL Server Express version, an index 0 to 7 into the version table of
  std::int32_t SQLEVersion() const { return ReadInteger("Setup", "SQLEVersion", 0); }
  // download page for SQL Server Express
  std::string LinkSQLE() const { return ReadString("Setup", "LinkSQLE", ""); }
  // non-zero: no handling of an earlier installation at start-up
  std::int32_t UpgradeMode() const { return ReadInteger("Setup", "UpgradeMode", 0); }
  // true: when no earlier installation is found, start-up ends with message 25
  bool DisableUpdate() const { return ReadBool("Setup", "DisableUpdate", true); }
  // offer to uninstall an earlier installation first; 0: reuse its folder
  bool PromptUninstall() const { return ReadBool("Setup", "PromptUninstall", true); }
  // the uninstall record is copied into the installation folder and lists itself; precondition of the
  // Add/Remove entry and of the uninstaller keys of [General]
  bool Uninstall() const { return ReadBool("Setup", "Uninstall", false); }
  // write the Add/Remove Programs entry (only together with Uninstall)
  bool ShowAddRemove() const { return ReadBool("Setup", "ShowAddRemove", false); }
  // copied to the uninstall record
  bool UninstallForce() const { return ReadBool("Setup", "UninstallForce", false); }
  bool UninstallRestart() const { return ReadBool("Setup", "UninstallRestart", false); }
  // whether UninstallURL is copied to the uninstall record
  bool VisitUninstallPage() const { return ReadBool("Setup", "VisitUninstallPage", false); }
  // page the uninstaller offers to open
  std::string UninstallURL() const { return ReadString("Setup", "UninstallURL", ""); }
  // whether UpdateURL is copied to the uninstall record
  bool Updater() const { return ReadBool("Setup", "Updater", false); }
  // update information address for the separate updater
  std::string UpdateURL() const { return ReadString("Setup", "UpdateURL", ""); }
  // install without showing the wizard
  bool SilentInstall() const { return ReadBool("Setup", "SilentInstall", false); }
  // show the welcome page
  bool DialogWelcome() const { return ReadBool("Setup", "DialogWelcome", false); }
  // show the licence page
  bool DialogLicense() const { return ReadBool("Setup", "DialogLicense", false); }
  // show the readme page
  bool DialogReadme() const { return ReadBool("Setup", "DialogReadme", false); }
  // show the user-information page
  bool DialogUserInfo() const { return ReadBool("Setup", "DialogUserInfo", false); }
  // show the destination-folder page
  bool DialogDestinationFolder() const { return ReadBool("Setup", "DialogDestinationFolder", false); }
  // show the Start-menu folder page
  bool DialogProgramGroup() const { return ReadBool("Setup", "DialogProgramGroup", false); }
  // show the ready page
  bool DialogReady() const { return ReadBool("Setup", "DialogReady", false); }
  // show the finish page; false: the page closes itself at once and its checked options still run
  bool DialogFinish() const { return ReadBool("Setup", "DialogFinish", false); }
  // language file chosen first
  std::string DefaultLanguage() const { return ReadString("Setup", "DefaultLanguage", "English"); }
  // choose the language file whose id matches the Windows language
  bool AutoDetectLanguage() const { return ReadBool("Setup", "AutoDetectLanguage", false); }
  // the licence page requires the acceptance check box
  bool AcceptAgreement() const { return ReadBool("Setup", "AcceptAgreement", false); }
  // show the name, company and custom field
  bool InfoUserName() const { return ReadBool("Setup", "InfoUserName", false); }
  bool InfoCompany() const { return ReadBool("Setup", "InfoCompany", false); }
  bool InfoCustom() const { return ReadBool("Setup", "InfoCustom", false); }
  // the field must not be empty
  bool InfoUserNameReq() const { return ReadBool("Setup", "InfoUserNameReq", false); }
  bool InfoCompanyReq() const { return ReadBool("Setup", "InfoCompanyReq", false); }
  bool InfoCustomReq() const { return ReadBool("Setup", "InfoCustomReq", false); }
  // label of the custom field
  std::string InfoCustomName() const { return ReadString("Setup", "InfoCustomName", ""); }
  // the finish page offers a restart
  bool RestartComputer() const { return ReadBool("Setup", "RestartComputer", false); }
  // the finish page offers to launch a file
  bool LaunchFile() const { return ReadBool("Setup", "LaunchFile", false); }
  // file to launch
  std::string LaunchFileName() const { return ReadString("Setup", "LaunchFileName", ""); }
  // initial state of that check box
  bool LaunchFileChecked() const { return ReadBool("Setup", "LaunchFileChecked", false); }
  // the finish page offers to open a readme
  bool ViewReadme() const { return ReadBool("Setup", "ViewReadme", false); }
  // file to open
  std::string ViewReadmeFile() const { return ReadString("Setup", "ViewReadmeFile", ""); }
  // initial state of that check box
  bool ViewReadmeChecked() const { return ReadBool("Setup", "ViewReadmeChecked", false); }
  // the finish page offers a custom action
  bool CustomAction() const { return ReadBool("Setup", "CustomAction", false); }
  // caption of the custom action
  std::string CustomActionName() const { return ReadString("Setup", "CustomActionName", ""); }
  // command or address that the custom action opens
  std::string CustomActionCommand() const { return ReadString("Setup", "CustomActionCommand", ""); }
  // initial state of that check box
  bool CustomActionChecked() const { return ReadBool("Setup", "CustomActionChecked", false); }

  // Whether the installation may run on a Windows family, by the family's
  // name as the system query gives it ("Win9x" … "Win7").
  bool WindowsFamilyAllowed(const std::string& family) const { return ReadBool("Setup", family, true); }
};

}  // namespace qz
