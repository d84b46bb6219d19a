#pragma once
#include <string>

namespace qz {

struct Wizard;

// Fills the language list from the package's language files, selects one
// (the configured default, then the system's language when asked for, else
// the first) and applies it. Ends the program as corrupted when the package
// has no language file.
void DiscoverLanguages(Wizard& wizard);

// Opens a language file as the language and sets the texts that belong to
// no page: caption, application title, page-1 texts, button captions.
void ApplyLanguage(Wizard& wizard, const std::string& path);

// The user picked another language on the first page.
void ChangeLanguage(Wizard& wizard);

// The path of a language's file in the work folder.
std::string LanguageFilePath(const Wizard& wizard, const std::string& language);

}  // namespace qz
