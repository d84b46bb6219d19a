// qzactions.exe SETUP_INI LANGUAGE_FILE: the install actions of a package's
// setup.ini, run as the install run will run them, over the real system and
// without the wizard: the start-up commands and the user variables, then
// shortcuts, registry, INI values, associations, environment (and its
// broadcast), others and the after-installation commands. The installation
// folder is [Setup] InstallationPath, which must hold the payload files
// already; the uninstall record is written there as Uninstall.ini. Exit
// code 3 when an action failed, else 0. Failure boxes are real message
// boxes without an owner. The setup program's DLL search is set up first.
#include <map>
#include <memory>

#include "actions/Associations.h"
#include "actions/Commands.h"
#include "actions/Environment.h"
#include "actions/IniValues.h"
#include "actions/Others.h"
#include "actions/RegistryValues.h"
#include "actions/Shortcuts.h"
#include "model/ControlIds.h"
#include "install/RunContext.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Platform.h"
#include "support/HeldControls.h"

namespace {

using namespace qz;

using qzt::HeldControls;

struct State : IMacroState {
  HeldControls* controls = nullptr;
  const SetupConfig* config = nullptr;
  const IniFile* language = nullptr;
  std::vector<std::string> variables;
  std::string work;
  std::string ControlText(int id) override { return controls->C(id).Text(); }
  const SetupConfig* Config() override { return config; }
  const IniFile* Language() override { return language; }
  const std::vector<std::string>& UserVariables() override { return variables; }
  std::string WorkFolderPath() override { return work; }
  WindowHandle Owner() override { return nullptr; }
};

std::vector<std::string> Lines(const SetupConfig& config, const char* section) {
  std::vector<std::string> lines;
  for (const std::string& key : config.ReadSection(section)) lines.push_back(config.ReadString(section, key, ""));
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  RestrictDllSearchToSystem();
  Win32Platform win32;
  Platform platform = win32.Services();
  SetupConfig config(win32.profile, argv[1]);
  IniFile language(win32.profile, argv[2]);
  HeldControls controls;
  State state;
  state.controls = &controls;
  state.config = &config;
  state.language = &language;
  TextMacros macros(platform, state);

  // Start-up: the "Before Installation" commands, then the user variables.
  for (const std::string& line : Lines(config, "Commands"))
    RunCommandLine(platform, macros, CommandStage::Startup, line, nullptr);
  for (const std::string& line : Lines(config, "Variables")) DefineVariable(platform, macros, line, state.variables);

  // The pages' choices as a silent installation leaves them.
  controls.C(kIdEdit1).SetText(macros.Expand(config.InstallationPath()));
  controls.C(kIdComboBox1).SetText(macros.Expand(config.ProgramGroup()));
  for (int box : {kIdCheckBox3, kIdCheckBox4, kIdCheckBox5}) {
    controls.C(box).SetVisible(true);
    controls.C(box).SetChecked(true);
  }
  for (const std::string& key : config.ReadSection("Registry")) controls.C(kIdListBox1).AddItem(key);

  SetupState setupState;
  UninstallRecord record(win32.profile, controls.C(kIdEdit1).Text() + "\\Uninstall.ini");
  RunContext run{platform, macros, config, language, setupState, controls, record};
  for (const std::string& line : Lines(config, "Shortcuts")) CreateShortcut(run, line);
  for (const std::string& line : Lines(config, "Registry")) WriteRegistryLine(run, line);
  for (const std::string& line : Lines(config, "INI")) WriteIniLine(run, line);
  for (const std::string& line : Lines(config, "Extensions")) CreateAssociation(run, line);
  for (const std::string& line : Lines(config, "Environments")) ApplyEnvironmentLine(run, line);
  platform.registration.BroadcastSettingChange("Environment");
  for (const std::string& line : Lines(config, "Others")) ApplyOtherLine(run, line);
  for (const std::string& line : Lines(config, "Commands"))
    RunCommandLine(platform, macros, CommandStage::InstallRun, line, &record);
  return setupState.InstallErrors ? 3 : 0;
}
