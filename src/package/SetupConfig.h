#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "package/IniFile.h"
#include "package/SetupSections.h"

namespace qz {

// Every key of setup.ini's [Setup] section, in one table (SetupConfig.cpp)
// with its type and the default that applies when the key is missing.
enum class SetupKey : std::uint8_t {
  AppName,
  AppVersion,
  CompanyName,
  WebSite,
  SupportLink,
  BuildDate,
  InstallationPath,
  MainExecutable,
  ProgramGroup,
  AllUsersMenu,
  FilesCount,
  FilesSize,
  Win9x,
  WinNT,
  Win2000,
  WinXP,
  WinSrv2003,
  WinVista,
  Win7,
  x64,
  Admin,
  Internet,
  CloseApp,
  CloseAppFile,
  CloseAppText,
  dotNET,
  dotNETVersion,
  LinkDN,
  IE,
  IEVersion,
  LinkIE,
  AR,
  ARVersion,
  LinkAR,
  Java,
  JavaVersion,
  LinkJR,
  SQL,
  SQLVersion,
  LinkSQL,
  SQLE,
  SQLEVersion,
  LinkSQLE,
  UpgradeMode,
  DisableUpdate,
  PromptUninstall,
  Uninstall,
  ShowAddRemove,
  UninstallForce,
  UninstallRestart,
  VisitUninstallPage,
  UninstallURL,
  Updater,
  UpdateURL,
  SilentInstall,
  DialogWelcome,
  DialogLicense,
  DialogReadme,
  DialogUserInfo,
  DialogDestinationFolder,
  DialogProgramGroup,
  DialogReady,
  DialogFinish,
  DefaultLanguage,
  AutoDetectLanguage,
  AcceptAgreement,
  InfoUserName,
  InfoCompany,
  InfoCustom,
  InfoUserNameReq,
  InfoCompanyReq,
  InfoCustomReq,
  InfoCustomName,
  RestartComputer,
  LaunchFile,
  LaunchFileName,
  LaunchFileChecked,
  ViewReadme,
  ViewReadmeFile,
  ViewReadmeChecked,
  CustomAction,
  CustomActionName,
  CustomActionCommand,
  CustomActionChecked,
};

// How the setup program reads a [Setup] key.
enum class SetupKeyType : std::uint8_t { Text, Number, Flag };

// The package's setup.ini. Nothing else spells a [Setup] key or its
// default: each accessor reads its key through the one table.
class SetupConfig : public IniFile {
 public:
  using IniFile::IniFile;

  std::string Text(SetupKey key) const;
  std::int32_t Number(SetupKey key) const;
  bool Flag(SetupKey key) const;
  // The key's name as setup.ini writes it.
  static const char* Name(SetupKey key);
  // How many keys the table holds: SetupKey values 0 to KeyCount()-1.
  static std::size_t KeyCount();
  // The key's default as text: "" or the text of a text key, the number of
  // a number or flag ("0", "1"); whether it is a text key.
  static std::string DefaultText(SetupKey key);
  static bool IsTextKey(SetupKey key);
  static SetupKeyType Type(SetupKey key);
  // The default of a number or flag key.
  static std::int32_t DefaultNumber(SetupKey key);

  // application name; the <AppName> variable, captions, uninstall entry
  std::string AppName() const { return Text(SetupKey::AppName); }
  // application version; the <AppVersion> variable
  std::string AppVersion() const { return Text(SetupKey::AppVersion); }
  // the <CompanyName> variable; publisher of the uninstall entry
  std::string CompanyName() const { return Text(SetupKey::CompanyName); }
  // the <WebSite> variable
  std::string WebSite() const { return Text(SetupKey::WebSite); }
  // the <SupportLink> variable
  std::string SupportLink() const { return Text(SetupKey::SupportLink); }
  // the <BuildDate> variable
  std::string BuildDate() const { return Text(SetupKey::BuildDate); }
  // initial destination folder, macro-expanded
  std::string InstallationPath() const { return Text(SetupKey::InstallationPath); }
  // main program of the application; copied to the uninstall record
  std::string MainExecutable() const { return Text(SetupKey::MainExecutable); }
  // default Start-menu folder name
  std::string ProgramGroup() const { return Text(SetupKey::ProgramGroup); }
  // the Start-menu folder lies in the programs menu of all users instead of the current user's
  // (<ProgramGroup>, the offered folders, ProgramGroupDir)
  bool AllUsersMenu() const { return Flag(SetupKey::AllUsersMenu); }
  // number of [Files] lines
  std::int32_t FilesCount() const { return Number(SetupKey::FilesCount); }
  // total size of the files in bytes: required space, estimated size
  std::int32_t FilesSize() const { return Number(SetupKey::FilesSize); }
  // Windows versions on which the installation may run
  bool Win9x() const { return Flag(SetupKey::Win9x); }
  bool WinNT() const { return Flag(SetupKey::WinNT); }
  bool Win2000() const { return Flag(SetupKey::Win2000); }
  bool WinXP() const { return Flag(SetupKey::WinXP); }
  bool WinSrv2003() const { return Flag(SetupKey::WinSrv2003); }
  bool WinVista() const { return Flag(SetupKey::WinVista); }
  bool Win7() const { return Flag(SetupKey::Win7); }
  // require 64-bit Windows
  bool x64() const { return Flag(SetupKey::x64); }
  // require administrator rights; copied to the uninstall record
  bool Admin() const { return Flag(SetupKey::Admin); }
  // require a working Internet connection
  bool Internet() const { return Flag(SetupKey::Internet); }
  // require that a named program is not running
  bool CloseApp() const { return Flag(SetupKey::CloseApp); }
  // executable name of that program (expanded)
  std::string CloseAppFile() const { return Text(SetupKey::CloseAppFile); }
  // its display name in the message (expanded)
  std::string CloseAppText() const { return Text(SetupKey::CloseAppText); }
  // require the .NET Framework
  bool dotNET() const { return Flag(SetupKey::dotNET); }
  // required .NET Framework version, an index 0 to 9 into the version table of
  std::int32_t dotNETVersion() const { return Number(SetupKey::dotNETVersion); }
  // download page offered for the .NET Framework
  std::string LinkDN() const { return Text(SetupKey::LinkDN); }
  // require Internet Explorer
  bool IE() const { return Flag(SetupKey::IE); }
  // required Internet Explorer version; the text "X (10.0)" counts as 10.0
  std::string IEVersion() const { return Text(SetupKey::IEVersion); }
  // download page for Internet Explorer
  std::string LinkIE() const { return Text(SetupKey::LinkIE); }
  // require Acrobat Reader
  bool AR() const { return Flag(SetupKey::AR); }
  // required Acrobat Reader version
  std::string ARVersion() const { return Text(SetupKey::ARVersion); }
  // download page for Acrobat Reader
  std::string LinkAR() const { return Text(SetupKey::LinkAR); }
  // require the Java runtime
  bool Java() const { return Flag(SetupKey::Java); }
  // required Java version
  std::string JavaVersion() const { return Text(SetupKey::JavaVersion); }
  // download page for Java
  std::string LinkJR() const { return Text(SetupKey::LinkJR); }
  // require SQL Server Compact
  bool SQL() const { return Flag(SetupKey::SQL); }
  // required SQL Server Compact version, an index 0 to 3 into the version table of
  std::int32_t SQLVersion() const { return Number(SetupKey::SQLVersion); }
  // download page for SQL Server Compact
  std::string LinkSQL() const { return Text(SetupKey::LinkSQL); }
  // require SQL Server Express
  bool SQLE() const { return Flag(SetupKey::SQLE); }
  // required SQL Server Express version, an index 0 to 7 into the version table of
  std::int32_t SQLEVersion() const { return Number(SetupKey::SQLEVersion); }
  // download page for SQL Server Express
  std::string LinkSQLE() const { return Text(SetupKey::LinkSQLE); }
  // non-zero: no handling of an earlier installation at start-up
  std::int32_t UpgradeMode() const { return Number(SetupKey::UpgradeMode); }
  // true: when no earlier installation is found, start-up ends with message 25
  bool DisableUpdate() const { return Flag(SetupKey::DisableUpdate); }
  // offer to uninstall an earlier installation first; 0: reuse its folder
  bool PromptUninstall() const { return Flag(SetupKey::PromptUninstall); }
  // the uninstall record is copied into the installation folder and lists itself; precondition of the
  // Add/Remove entry and of the uninstaller keys of [General]
  bool Uninstall() const { return Flag(SetupKey::Uninstall); }
  // write the Add/Remove Programs entry (only together with Uninstall)
  bool ShowAddRemove() const { return Flag(SetupKey::ShowAddRemove); }
  // copied to the uninstall record
  bool UninstallForce() const { return Flag(SetupKey::UninstallForce); }
  bool UninstallRestart() const { return Flag(SetupKey::UninstallRestart); }
  // whether UninstallURL is copied to the uninstall record
  bool VisitUninstallPage() const { return Flag(SetupKey::VisitUninstallPage); }
  // page the uninstaller offers to open
  std::string UninstallURL() const { return Text(SetupKey::UninstallURL); }
  // whether UpdateURL is copied to the uninstall record
  bool Updater() const { return Flag(SetupKey::Updater); }
  // update information address for the separate updater
  std::string UpdateURL() const { return Text(SetupKey::UpdateURL); }
  // install without showing the wizard
  bool SilentInstall() const { return Flag(SetupKey::SilentInstall); }
  // show the welcome page
  bool DialogWelcome() const { return Flag(SetupKey::DialogWelcome); }
  // show the licence page
  bool DialogLicense() const { return Flag(SetupKey::DialogLicense); }
  // show the readme page
  bool DialogReadme() const { return Flag(SetupKey::DialogReadme); }
  // show the user-information page
  bool DialogUserInfo() const { return Flag(SetupKey::DialogUserInfo); }
  // show the destination-folder page
  bool DialogDestinationFolder() const { return Flag(SetupKey::DialogDestinationFolder); }
  // show the Start-menu folder page
  bool DialogProgramGroup() const { return Flag(SetupKey::DialogProgramGroup); }
  // show the ready page
  bool DialogReady() const { return Flag(SetupKey::DialogReady); }
  // show the finish page; false: the page closes itself at once and its checked options still run
  bool DialogFinish() const { return Flag(SetupKey::DialogFinish); }
  // language file chosen first
  std::string DefaultLanguage() const { return Text(SetupKey::DefaultLanguage); }
  // choose the language file whose id matches the Windows language
  bool AutoDetectLanguage() const { return Flag(SetupKey::AutoDetectLanguage); }
  // the licence page requires the acceptance check box
  bool AcceptAgreement() const { return Flag(SetupKey::AcceptAgreement); }
  // show the name, company and custom field
  bool InfoUserName() const { return Flag(SetupKey::InfoUserName); }
  bool InfoCompany() const { return Flag(SetupKey::InfoCompany); }
  bool InfoCustom() const { return Flag(SetupKey::InfoCustom); }
  // the field must not be empty
  bool InfoUserNameReq() const { return Flag(SetupKey::InfoUserNameReq); }
  bool InfoCompanyReq() const { return Flag(SetupKey::InfoCompanyReq); }
  bool InfoCustomReq() const { return Flag(SetupKey::InfoCustomReq); }
  // label of the custom field
  std::string InfoCustomName() const { return Text(SetupKey::InfoCustomName); }
  // the finish page offers a restart
  bool RestartComputer() const { return Flag(SetupKey::RestartComputer); }
  // the finish page offers to launch a file
  bool LaunchFile() const { return Flag(SetupKey::LaunchFile); }
  // file to launch
  std::string LaunchFileName() const { return Text(SetupKey::LaunchFileName); }
  // initial state of that check box
  bool LaunchFileChecked() const { return Flag(SetupKey::LaunchFileChecked); }
  // the finish page offers to open a readme
  bool ViewReadme() const { return Flag(SetupKey::ViewReadme); }
  // file to open
  std::string ViewReadmeFile() const { return Text(SetupKey::ViewReadmeFile); }
  // initial state of that check box
  bool ViewReadmeChecked() const { return Flag(SetupKey::ViewReadmeChecked); }
  // the finish page offers a custom action
  bool CustomAction() const { return Flag(SetupKey::CustomAction); }
  // caption of the custom action
  std::string CustomActionName() const { return Text(SetupKey::CustomActionName); }
  // command or address that the custom action opens
  std::string CustomActionCommand() const { return Text(SetupKey::CustomActionCommand); }
  // initial state of that check box
  bool CustomActionChecked() const { return Flag(SetupKey::CustomActionChecked); }

  // Whether the installation may run on a Windows family, by the family's
  // name as the system query gives it ("Win9x" … "Win7").
  bool WindowsFamilyAllowed(const std::string& family) const { return ReadBool(setup_section::kSetup, family, true); }

  using IniFile::ReadString;
  // A numbered line of a section ("0", "1", …), the empty text when there
  // is none. The package's setup.ini does not change while the program
  // runs, so the first such read of a section reads all of it in one call
  // and the later ones are answered from that: a [Files] section of many
  // thousand lines costs one read, not one read of the file per line.
  std::string ReadString(std::string_view section, int key) const;

 private:
  struct NumberedSection {
    std::string name;
    std::vector<std::pair<std::int32_t, std::string>> lines;  // in file order
    bool ascending = true;  // every number above the one before it
  };
  mutable std::vector<NumberedSection> numbered_;
};

}  // namespace qz
