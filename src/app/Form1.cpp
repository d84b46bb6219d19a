#include "app/Form1.h"

#include "app/ControlIds.h"
#include "app/FormLayout.h"
#include "package/CabReader.h"
#include "package/PackageFormat.h"
#include "package/PackageLayout.h"
#include "package/PathText.h"
#include "platform/ScopedFile.h"
#include "sysinfo/Prerequisites.h"

namespace qz {

TForm1::TForm1(Platform& platform) : platform_(platform), macros_(platform, *this) {}

void TForm1::CreateControls(IControlFactory& factory) {
  for (const ControlLayout& layout : WizardFormLayout()) {
    Control* parent = layout.parentId ? &C(layout.parentId) : nullptr;
    controls_[layout.design.id] = factory.Create(layout.design, parent);
  }
}

std::string TForm1::ControlText(int controlId) {
  auto it = controls_.find(controlId);
  return it == controls_.end() ? std::string() : it->second->Text();
}

void TForm1::FormCreate() {
  firstActivation_ = true;
  workFolder_.emplace(platform_.files, platform_.process.TempFolder(), platform_.process.ClockSeed());
  UnpackPackage();

  setupConfig_.emplace(platform_.profile, JoinPath({workFolder_->Path(), package_format::kSetupIni}));
  appTitle_ = macros_.Resolve("<AppName>") + " " + macros_.Resolve("<AppVersion>");
  userVariables_.clear();
  DiscoverLanguages();

  const std::vector<std::string> arguments = platform_.process.Arguments();
  if ((arguments.empty() || arguments[0] != "/n") &&
      RunPrerequisiteChecks({platform_, macros_, *setupConfig_, *languageText_, appTitle_}) ==
          PrerequisiteOutcome::EndSetup) {
    RemoveWorkFolder();
    platform_.process.Terminate(exit_code::kEndedBeforeInstall);
  }
}

void TForm1::UnpackPackage() {
  using namespace package_format;
  try {
    // Read only, so that the program also runs from read-only media.
    const ScopedFile program(platform_.files, platform_.process.ProgramPath(),
                             OpenMode{file_access::kRead, file_share::kRead | file_share::kWrite,
                                      file_disposition::kOpenExisting, file_attr::kNormal});
    if (!program.IsOpen()) throw EPackage("cannot open the program file");
    payloadCursor_ = UnpackSupportCabinet(platform_.files, program.Handle(), *workFolder_);
    platform_.pump.ProcessMessages();
    {
      TSTCabReader reader(platform_.files, platform_.cabinets, platform_.shell);
      reader.Extract(JoinPath({workFolder_->Path(), kSupportCabinet}), workFolder_->Path(), 0);
      reader.Release();
    }
    platform_.pump.ProcessMessages();
    if (!C(kIdImage1).LoadPicture(JoinPath({workFolder_->Path(), kWizardBitmap})) ||
        !C(kIdImage2).LoadPicture(JoinPath({workFolder_->Path(), kHeaderBitmap})))
      throw EPackage("cannot load the wizard pictures");
  } catch (const std::exception&) {
    ExitCorrupted();
  }
}

std::string TForm1::LanguageFilePath(const std::string& language) const {
  return JoinPath({workFolder_->Path(), language + ".lng"});
}

void TForm1::DiscoverLanguages() {
  Control& list = C(kIdComboLng);
  list.ClearItems();
  for (const DirEntry& entry : platform_.files.List(JoinPath({workFolder_->Path(), "*.lng"}))) {
    if (entry.attributes & file_attr::kDirectory) continue;
    list.AddItem(entry.name.substr(0, entry.name.size() >= 4 ? entry.name.size() - 4 : 0));
  }
  const std::vector<std::string> languages = list.Items();
  if (languages.empty()) {
    setupConfig_.reset();
    userVariables_.clear();
    ExitCorrupted();
  }

  const std::string preferred = setupConfig_->DefaultLanguage();
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (languages[i] == preferred) {
      list.SetItemIndex(static_cast<int>(i));
      break;
    }
  }
  if (setupConfig_->AutoDetectLanguage()) {
    const std::string systemId = std::to_string(platform_.system.SystemDefaultLangId());
    // Every file is looked at: the last one with the system's id wins.
    for (std::size_t i = 0; i < languages.size(); ++i) {
      const IniFile file(platform_.profile, LanguageFilePath(languages[i]));
      if (file.ReadString("Info", "id", "") == systemId) list.SetItemIndex(static_cast<int>(i));
    }
  }
  // A package without the default language still opens in one it has.
  if (list.ItemIndex() < 0) list.SetItemIndex(0);
  ApplyLanguage(LanguageFilePath(languages[static_cast<std::size_t>(list.ItemIndex())]));
}

void TForm1::ApplyLanguage(const std::string& path) {
  languageText_.emplace(platform_.profile, path);
  const std::string caption = macros_.Expand(languageText_->ReadString("Title", "0", ""));
  platform_.windows.SetFormCaption(caption);
  platform_.windows.SetApplicationTitle(caption);
  C(kIdLabel1).SetText(macros_.Expand(languageText_->ReadString("Language", "0", "")));
  C(kIdLabel2).SetText(macros_.Expand(languageText_->ReadString("Language", "1", "")));
  C(kIdBtnBack).SetText(languageText_->ReadString("Buttons", "0", ""));
  C(kIdBtnNext).SetText(languageText_->ReadString("Buttons", "1", ""));
  C(kIdBtnCancel).SetText(languageText_->ReadString("Buttons", "2", ""));
}

void TForm1::ComboLngChange() {
  languageText_.reset();
  ApplyLanguage(LanguageFilePath(C(kIdComboLng).Text()));
  if (C(kIdComboLng).CanFocus()) C(kIdComboLng).SetFocus();
}

void TForm1::ExitCorrupted() {
  platform_.dialogs.MessageBox(nullptr, "The setup file is corrupted.", "Error", mb::kOk | mb::kIconError);
  RemoveWorkFolder();
  platform_.process.Terminate(exit_code::kEndedBeforeInstall);
  __builtin_unreachable();  // Terminate never returns
}

void TForm1::RemoveWorkFolder() {
  if (workFolder_) workFolder_->Remove();
}

void TForm1::FormActivate() {
  if (!firstActivation_) return;
  firstActivation_ = false;
}

bool TForm1::FormCloseQuery() { return true; }

void TForm1::FormClose() { RemoveWorkFolder(); }

void TForm1::Clicked(int controlId) {
  if (controlId == kIdBtnCancel) platform_.windows.CloseForm();
}

void TForm1::Changed(int controlId) {
  if (controlId == kIdComboLng) ComboLngChange();
}

}  // namespace qz
