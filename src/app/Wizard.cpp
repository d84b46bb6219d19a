/*
 * Helpers of the Wizard shared by its units: control lookup, language texts in three forms (as
 * read, macro-expanded, or formatted with one argument), paths in the work folder, focus,
 * warnings, and the way out. The text helpers build on Raw, so before a language is loaded they
 * all work from an empty text.
 */
#include "app/Wizard.h"

#include "platform/NumberText.h"
#include "package/PathText.h"

namespace qz {

Wizard::~Wizard() = default;

Control& Wizard::C(int controlId) { return controls.C(controlId); }

void Wizard::Show(int controlId) { C(controlId).SetVisible(true); }

void Wizard::Hide(int controlId) { C(controlId).SetVisible(false); }

std::string Wizard::Raw(const char* section, int key) const {
  // Empty until a language has been loaded.
  return language ? language->ReadString(section, key) : std::string();
}

std::string Wizard::Expanded(const char* section, int key) { return macros.Expand(Raw(section, key)); }

std::string Wizard::Formatted(const char* section, int key, const std::string& argument) const {
  return FormatLanguageText(Raw(section, key), argument);
}

void Wizard::SetText(int controlId, const char* section, int key) { C(controlId).SetText(Expanded(section, key)); }

// The work folder must already exist: RunStartup makes it first, and it is used here unchecked.
std::string Wizard::WorkPath(const std::string& name) const { return JoinPath({workFolder->Path(), name}); }

void Wizard::FocusIfPossible(int controlId) {
  if (C(controlId).CanFocus()) C(controlId).SetFocus();
}

void Wizard::Warn(const std::string& text) {
  platform.dialogs.MessageBox(Owner(), text, platform.windows.FormCaption(), mb::kOk | mb::kIconWarning);
}

void Wizard::ReleaseAndClean() {
  language.reset();
  config.reset();
  userVariables.clear();
  // The check covers a way out taken before start-up made the work folder.
  if (workFolder) workFolder->Remove();
}

void Wizard::EndProcess(int code) {
  // Cleanup comes first, since the process ends in Terminate and nothing afterwards runs.
  ReleaseAndClean();
  platform.log.Write({"Exit code ", DecimalText(code)});
  platform.process.Terminate(code);
  __builtin_unreachable();  // Terminate never returns
}

}  // namespace qz
