/*
 * TForm1 owns the window's controls and passes each form event to the wizard functions. It uses
 * the injected installer or, when none is given, its own realInstaller_. Controls are kept in a
 * vector indexed by their id minus kIdBtnBack.
 */
#include "app/Form1.h"

#include "model/ControlIds.h"
#include "app/Finish.h"
#include "app/FormLayout.h"
#include "app/Languages.h"
#include "app/Navigation.h"
#include "app/Pages.h"
#include "app/Startup.h"

namespace qz {

TForm1::TForm1(Platform& platform, IInstallRunner* installer)
    : macros_(platform, *this),
      wizard_(platform, *this, state_, macros_, installer ? *installer : realInstaller_),
      vistaAltFix_(platform.windows, platform.system) {}

TForm1::~TForm1() = default;

void TForm1::CreateControls(IControlFactory& factory) {
  for (const ControlLayout& layout : ScaledFormLayout(wizard_.platform.windows.Dpi())) {
    // A parent must come earlier in the layout than its children, because C only finds controls
    // that are already made.
    Control* parent = layout.parentId ? &C(layout.parentId) : nullptr;
    const auto slot = static_cast<std::size_t>(layout.design.id - kIdBtnBack);
    // The vector grows to the highest slot seen, so ids need not arrive in order.
    if (slot >= controls_.size()) controls_.resize(slot + 1);
    controls_[slot] = factory.Create(layout.design, parent);
  }
  // The restart choice: now (selected) or later.
  Control& restart = C(kIdRadioGroup1);
  restart.AddItem("Yes, I want to restart my computer now.");
  restart.AddItem("No, I will restart my computer later.");
  restart.SetItemIndex(0);
}

Control* TForm1::Find(int controlId) const {
  // An id below kIdBtnBack goes negative, wraps to a huge size_t when cast, and so gives nullptr.
  const auto slot = static_cast<std::size_t>(controlId - kIdBtnBack);
  return slot < controls_.size() ? controls_[slot].get() : nullptr;
}

// It dereferences without a check, so the control must exist.
Control& TForm1::C(int controlId) { return *Find(controlId); }

// Null until a configuration has been loaded.
const SetupConfig* TForm1::Config() { return wizard_.config ? &*wizard_.config : nullptr; }

const IniFile* TForm1::Language() { return wizard_.language ? &*wizard_.language : nullptr; }

const std::vector<std::string>& TForm1::UserVariables() { return wizard_.userVariables; }

std::string TForm1::WorkFolderPath() { return wizard_.workFolder ? wizard_.workFolder->Path() : std::string(); }

WindowHandle TForm1::Owner() { return wizard_.platform.windows.FormHandle(); }

std::string TForm1::ControlText(int controlId) {
  const Control* control = Find(controlId);
  return control ? control->Text() : std::string();
}

void TForm1::FormCreate() { RunStartup(wizard_); }

void TForm1::FormActivate() {
  // Only the first activation shows page 1; later activations keep the current page.
  if (!state_.FirstActivation) return;
  state_.FirstActivation = false;
  ShowPage(wizard_, 1, true);
}

bool TForm1::FormCloseQuery() { return CloseQuery(wizard_); }

// Every way through the close query has cleaned up already; this catches a
// window that is destroyed without one.
void TForm1::FormClose() { wizard_.ReleaseAndClean(); }

void TForm1::Clicked(int controlId) {
  switch (controlId) {
    case kIdBtnNext: NextClick(wizard_); break;
    case kIdBtnBack: BackClick(wizard_); break;
    case kIdBtnCancel: wizard_.platform.windows.CloseForm(); break;
    case kIdButton4: BrowseClick(wizard_); break;
    case kIdCheckBox1: AcceptClick(wizard_); break;
    case kIdCheckBox2: NoStartMenuClick(wizard_); break;
    case kIdCheckLaunchFile:
    case kIdCheckViewReadme:
    case kIdCheckCustomRun:
    // These options only move the focus to Next.
    case kIdRadioGroup1: wizard_.FocusIfPossible(kIdBtnNext); break;
    default: break;
  }
}

void TForm1::Changed(int controlId) {
  if (controlId == kIdComboLng) ChangeLanguage(wizard_);
}

bool TForm1::KeyPressed(int controlId, FormKey key) {
  // A key that ResolveKey maps to a click is handled as that click; the result tells whether the
  // key was taken.
  const KeyAction action = ResolveKey(wizard_, controlId, key);
  if (action.click) Clicked(action.click);
  return action.taken;
}

}  // namespace qz
