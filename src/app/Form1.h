#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/InstallRunner.h"
#include "model/SetupState.h"
#include "app/Wizard.h"
#include "package/TextMacros.h"
#include "platform/Platform.h"
#include "uifix/VistaAltFix.h"

namespace qz {

// The wizard window: owns its controls under their form names and the
// wizard's state, and hands each event of the form to the unit that deals
// with it (start-up, pages and navigation, finish and the ways out).
class TForm1 : public IFormEvents, public IFormControls, private IMacroState {
 public:
  // installer: the install run; the real one when none is given.
  explicit TForm1(Platform& platform, IInstallRunner* installer = nullptr);
  ~TForm1() override;

  // IFormEvents
  void CreateControls(IControlFactory& factory) override;
  void FormCreate() override;
  void FormActivate() override;
  bool FormCloseQuery() override;
  void FormClose() override;
  void Clicked(int controlId) override;
  void Changed(int controlId) override;
  bool KeyPressed(int controlId, FormKey key) override;

  // A control by its identifier (ControlIds.h); every identifier of the
  // form's layout has one once the controls are made.
  Control& C(int controlId) override;

  // What the program ends with once the window has closed.
  int ExitCode() const { return wizard_.exitCode; }

  Wizard& Session() { return wizard_; }
  SetupState& State() { return state_; }
  TextMacros& Macros() { return macros_; }
  const WorkFolder& Work() const { return *wizard_.workFolder; }
  std::int32_t PayloadCursor() const { return state_.PayloadCursor; }
  bool FirstActivation() const { return state_.FirstActivation; }
  const std::string& AppTitle() const { return wizard_.appTitle; }
  const SetupConfig* Config() override;
  const IniFile* Language() override;

 private:
  // IMacroState
  std::string ControlText(int controlId) override;
  const std::vector<std::string>& UserVariables() override;
  std::string WorkFolderPath() override;
  WindowHandle Owner() override;

  // The control with an identifier, or null.
  Control* Find(int controlId) const;

  // The controls by identifier, from kIdBtnBack on.
  std::vector<std::unique_ptr<Control>> controls_;
  SetupState state_;
  TextMacros macros_;
  InstallRunner realInstaller_;
  Wizard wizard_;
  TVistaAltFix vistaAltFix_;
};

}  // namespace qz
