#include "package/SetupConfig.h"

#include <iterator>

#include "package/NumberText.h"

namespace qz {

namespace {

struct KeyDefinition {
  const char* name;
  std::int32_t number;  // the default of a number or flag
  const char* text;     // the default of a text, null for the others
};

// In the order of SetupKey.
constexpr KeyDefinition kKeys[] = {
    {"AppName", 0, ""},
    {"AppVersion", 0, ""},
    {"CompanyName", 0, ""},
    {"WebSite", 0, ""},
    {"SupportLink", 0, ""},
    {"BuildDate", 0, ""},
    {"InstallationPath", 0, ""},
    {"MainExecutable", 0, ""},
    {"ProgramGroup", 0, ""},
    {"AllUsersMenu", 0, nullptr},
    {"FilesCount", 0, nullptr},
    {"FilesSize", 0, nullptr},
    {"Win9x", 1, nullptr},
    {"WinNT", 1, nullptr},
    {"Win2000", 1, nullptr},
    {"WinXP", 1, nullptr},
    {"WinSrv2003", 1, nullptr},
    {"WinVista", 1, nullptr},
    {"Win7", 1, nullptr},
    {"x64", 0, nullptr},
    {"Admin", 0, nullptr},
    {"Internet", 0, nullptr},
    {"CloseApp", 0, nullptr},
    {"CloseAppFile", 0, ""},
    {"CloseAppText", 0, ""},
    {"dotNET", 0, nullptr},
    {"dotNETVersion", 0, nullptr},
    {"LinkDN", 0, ""},
    {"IE", 0, nullptr},
    {"IEVersion", 0, "3.0"},
    {"LinkIE", 0, ""},
    {"AR", 0, nullptr},
    {"ARVersion", 0, "5.0"},
    {"LinkAR", 0, ""},
    {"Java", 0, nullptr},
    {"JavaVersion", 0, "1.2"},
    {"LinkJR", 0, ""},
    {"SQL", 0, nullptr},
    {"SQLVersion", 0, nullptr},
    {"LinkSQL", 0, ""},
    {"SQLE", 0, nullptr},
    {"SQLEVersion", 0, nullptr},
    {"LinkSQLE", 0, ""},
    {"UpgradeMode", 0, nullptr},
    {"DisableUpdate", 1, nullptr},
    {"PromptUninstall", 1, nullptr},
    {"Uninstall", 0, nullptr},
    {"ShowAddRemove", 0, nullptr},
    {"UninstallForce", 0, nullptr},
    {"UninstallRestart", 0, nullptr},
    {"VisitUninstallPage", 0, nullptr},
    {"UninstallURL", 0, ""},
    {"Updater", 0, nullptr},
    {"UpdateURL", 0, ""},
    {"SilentInstall", 0, nullptr},
    {"DialogWelcome", 0, nullptr},
    {"DialogLicense", 0, nullptr},
    {"DialogReadme", 0, nullptr},
    {"DialogUserInfo", 0, nullptr},
    {"DialogDestinationFolder", 0, nullptr},
    {"DialogProgramGroup", 0, nullptr},
    {"DialogReady", 0, nullptr},
    {"DialogFinish", 0, nullptr},
    {"DefaultLanguage", 0, "English"},
    {"AutoDetectLanguage", 0, nullptr},
    {"AcceptAgreement", 0, nullptr},
    {"InfoUserName", 0, nullptr},
    {"InfoCompany", 0, nullptr},
    {"InfoCustom", 0, nullptr},
    {"InfoUserNameReq", 0, nullptr},
    {"InfoCompanyReq", 0, nullptr},
    {"InfoCustomReq", 0, nullptr},
    {"InfoCustomName", 0, ""},
    {"RestartComputer", 0, nullptr},
    {"LaunchFile", 0, nullptr},
    {"LaunchFileName", 0, ""},
    {"LaunchFileChecked", 0, nullptr},
    {"ViewReadme", 0, nullptr},
    {"ViewReadmeFile", 0, ""},
    {"ViewReadmeChecked", 0, nullptr},
    {"CustomAction", 0, nullptr},
    {"CustomActionName", 0, ""},
    {"CustomActionCommand", 0, ""},
    {"CustomActionChecked", 0, nullptr},
};

static_assert(std::size(kKeys) == static_cast<std::size_t>(SetupKey::CustomActionChecked) + 1,
              "one row per SetupKey");

const KeyDefinition& Definition(SetupKey key) { return kKeys[static_cast<std::size_t>(key)]; }

}  // namespace

const char* SetupConfig::Name(SetupKey key) { return Definition(key).name; }

std::size_t SetupConfig::KeyCount() { return std::size(kKeys); }

bool SetupConfig::IsTextKey(SetupKey key) { return Definition(key).text != nullptr; }

std::string SetupConfig::DefaultText(SetupKey key) {
  const KeyDefinition& d = Definition(key);
  return d.text ? d.text : DecimalText(d.number);
}

std::string SetupConfig::Text(SetupKey key) const {
  const KeyDefinition& d = Definition(key);
  return ReadString(setup_section::kSetup, d.name, d.text ? d.text : "");
}

std::int32_t SetupConfig::Number(SetupKey key) const {
  const KeyDefinition& d = Definition(key);
  return ReadInteger(setup_section::kSetup, d.name, d.number);
}

bool SetupConfig::Flag(SetupKey key) const {
  const KeyDefinition& d = Definition(key);
  return ReadBool(setup_section::kSetup, d.name, d.number != 0);
}

}  // namespace qz
