#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "install/WorkFolder.h"
#include "package/IniFile.h"
#include "package/SetupConfig.h"
#include "package/TextMacros.h"
#include "platform/Platform.h"

namespace qz {

// The wizard window: its controls under their form names, start-up, the
// languages, and the ways out of the program.
class TForm1 : public IFormEvents, public IFormControls, private IMacroState {
 public:
  static constexpr int kClientWidth = 500;
  static constexpr int kClientHeight = 362;

  explicit TForm1(Platform& platform);

  // IFormEvents
  void CreateControls(IControlFactory& factory) override;
  void FormCreate() override;
  void FormActivate() override;
  bool FormCloseQuery() override;
  void FormClose() override;
  void Clicked(int controlId) override;
  void Changed(int controlId) override;

  // The damaged-package way out: message, work folder removed, process ended.
  [[noreturn]] void ExitCorrupted();
  void RemoveWorkFolder();

  // Fills the language list from the package's language files, selects
  // one and applies it.
  void DiscoverLanguages();
  // Opens a language file as LanguageText and sets the texts that belong
  // to no page: caption, application title, page-1 texts, button captions.
  void ApplyLanguage(const std::string& path);
  // The user picked another language on the first page.
  void ComboLngChange();

  TextMacros& Macros() { return macros_; }
  const WorkFolder& Work() const { return *workFolder_; }
  std::int32_t PayloadCursor() const { return payloadCursor_; }
  bool FirstActivation() const { return firstActivation_; }
  const std::string& AppTitle() const { return appTitle_; }
  const SetupConfig* Config() override { return setupConfig_ ? &*setupConfig_ : nullptr; }
  const IniFile* Language() override { return languageText_ ? &*languageText_ : nullptr; }

  // A control by its identifier (ControlIds.h); every identifier of the
  // form's layout has one once the controls are made.
  Control& C(int controlId) override { return *controls_.find(controlId)->second; }

 private:
  void UnpackPackage();
  std::string LanguageFilePath(const std::string& language) const;

  // IMacroState
  std::string ControlText(int controlId) override;
  const std::vector<std::string>& UserVariables() override { return userVariables_; }
  std::string WorkFolderPath() override { return workFolder_ ? workFolder_->Path() : std::string(); }
  WindowHandle Owner() override { return platform_.windows.FormHandle(); }

  Platform& platform_;
  std::map<int, std::unique_ptr<Control>> controls_;
  TextMacros macros_;
  std::optional<WorkFolder> workFolder_;
  std::optional<SetupConfig> setupConfig_;
  std::optional<IniFile> languageText_;
  std::vector<std::string> userVariables_;
  std::string appTitle_;
  std::int32_t payloadCursor_ = 0;
  bool firstActivation_ = false;
};

}  // namespace qz
