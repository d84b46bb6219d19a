#include "app/Languages.h"

#include "model/ControlIds.h"
#include "app/Pages.h"
#include "app/Startup.h"
#include "app/Wizard.h"
#include "platform/NumberText.h"

namespace qz {

std::string LanguageFilePath(const Wizard& wizard, const std::string& language) {
  return wizard.WorkPath(language + ".lng");
}

void DiscoverLanguages(Wizard& w) {
  Control& list = w.C(kIdComboLng);
  list.ClearItems();
  for (const DirEntry& entry : w.platform.files.List(w.WorkPath("*.lng"))) {
    if (entry.attributes & file_attr::kDirectory) continue;
    list.AddItem(entry.name.substr(0, entry.name.size() >= 4 ? entry.name.size() - 4 : 0));
  }
  const std::vector<std::string> languages = list.Items();
  if (languages.empty()) {
    w.config.reset();
    w.userVariables.clear();
    ExitCorrupted(w);
  }

  const std::string preferred = w.Config().DefaultLanguage();
  const char* why = "the first of the package (the default language is missing)";
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (languages[i] == preferred) {
      list.SetItemIndex(static_cast<int>(i));
      why = "the default language";
      break;
    }
  }
  if (w.Config().AutoDetectLanguage()) {
    const std::string systemId = DecimalText(w.platform.system.SystemDefaultLangId());
    // Every file is looked at: the last one with the system's id wins.
    for (std::size_t i = 0; i < languages.size(); ++i) {
      const IniFile file(w.platform.profile, LanguageFilePath(w, languages[i]));
      if (file.ReadString("Info", "id", "") != systemId) continue;
      list.SetItemIndex(static_cast<int>(i));
      why = "the system's language";
    }
  }
  // A package without the default language still opens in one it has.
  if (list.ItemIndex() < 0) list.SetItemIndex(0);
  w.platform.log.Write({"Language: ", languages[static_cast<std::size_t>(list.ItemIndex())], ", ", why});
  ApplyLanguage(w, LanguageFilePath(w, languages[static_cast<std::size_t>(list.ItemIndex())]));
}

void ApplyLanguage(Wizard& w, const std::string& path) {
  w.language.emplace(w.platform.profile, path);
  const std::string caption = w.Expanded("Title", 0);
  w.platform.windows.SetFormCaption(caption);
  w.platform.windows.SetApplicationTitle(caption);
  w.SetText(kIdLabel1, "Language", 0);
  w.SetText(kIdLabel2, "Language", 1);
  SetButtonCaptions(w);
}

void ChangeLanguage(Wizard& w) {
  w.language.reset();
  ApplyLanguage(w, LanguageFilePath(w, w.C(kIdComboLng).Text()));
  // The page is built again in the new language, so that Next keeps the
  // install caption where it had it.
  if (w.state.CurrentPage == 1) ShowPage(w, 1, true);
  w.FocusIfPossible(kIdComboLng);
}

}  // namespace qz
