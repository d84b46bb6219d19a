#pragma once
// A package, the platform doubles and the wizard window over the in-memory
// controls, for the tests of start-up, the pages, navigation and the ways
// out. Every action that may end the program records the exit code.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/ControlIds.h"
#include "app/Form1.h"
#include "doubles/FakeCabinetLibrary.h"
#include "doubles/PackageBytes.h"
#include "doubles/TestPlatform.h"

namespace qz::test {

// Stands in for the install run.
class FakeInstallRunner : public IInstallRunner {
 public:
  void Run(const InstallRunParts& parts) override {
    ++runs;
    if (onRun) onRun(parts);
  }
  int runs = 0;
  std::function<void(const InstallRunParts&)> onRun;
};

// A language whose texts name their section and key ("Welcome 1"), with
// the keys that carry an argument or a variable written out.
inline std::string LanguageText(const std::string& name) {
  std::string text = "[Info]\r\nid=1033\r\nlng=" + name + "\r\n[Title]\r\n0=" + name + " <AppName> Setup\r\n";
  const char* sections[] = {"Language",       "Welcome",        "LicenseAgreement", "Readme",  "UserInformation",
                            "ReadyToInstall", "Install",        "SetupComplete",    "Setup",   "ShortcutsFolder",
                            "DestinationFolder"};
  for (const char* section : sections) {
    text += std::string("[") + section + "]\r\n";
    const std::string s = section;
    for (int key = 0; key <= 9; ++key) {
      std::string value = name + " " + s + " " + std::to_string(key);
      if (s == "ShortcutsFolder" && key == 6) value = name + " associate %s";
      if (s == "DestinationFolder" && key == 5) value = name + " required %s";
      if (s == "DestinationFolder" && key == 6) value = name + " free %s";
      if (s == "DestinationFolder" && key == 7) value = name + " no room on %s<#>for <AppName>";
      text += std::to_string(key) + "=" + value + "\r\n";
    }
  }
  text += "[Buttons]\r\n0=" + name + " Back\r\n1=" + name + " Next\r\n2=" + name + " Cancel\r\n3=" + name +
          " Install\r\n7=" + name + " Browse <AppName>\r\n8=" + name + " Finish\r\n11=" + name + " I Agree\r\n";
  text += "[Messages]\r\n0=" + name + " Exit <AppName>\r\n1=" + name + " Really exit?\r\n11=" + name +
          " earlier %s found\r\n25=" + name + " no %s to update\r\n";
  return text;
}

class WizardHarness {
 public:
  TestPlatform p;
  Platform services = p.Services();
  FakeInstallRunner installer;
  TForm1 form{services, &installer};
  std::optional<int> exitCode;

  // What the package holds: [Setup] lines, further sections, languages and
  // other support files.
  std::string setup;
  std::string sections;
  std::vector<std::pair<std::string, std::string>> languages = {{"English", LanguageText("English")}};
  std::vector<FakeEntry> files;
  // The payload cabinets behind the support cabinet; and where a download
  // that stopped cut the program file short, counted from the payload's
  // first byte.
  std::string payload;
  std::optional<std::size_t> cutInPayload;

  WizardHarness() {
    p.files.AddFolder("C:\\Temp");
    p.files.freeBytes['C'] = 1000000;
    p.system.folders[0x02] = "C:\\Users\\ann\\Start Menu\\Programs";
    p.system.folders[0x17] = "C:\\ProgramData\\Start Menu\\Programs";
  }

  // Builds the package and runs the program's start: start-up, then the
  // first activation of the window. False when the program ended.
  bool Start() {
    Package();
    return Do([&] { p.windows.RunForm(form, FormDesign{kWizardWindowClass, "Setup", 500, 362}); });
  }

  // Puts the package together as the program file.
  void Package() {
    FakeCabinet support{"",
                        {{"setup.ini", "[Setup]\r\nAppName=Demo\r\nAppVersion=2.0\r\n" + setup +
                                           // after the test's own keys, which come first and win
                                           "InstallationPath=C:\\<AppName>\r\n" + sections},
                         {"qzwizard.bmp", "BM"},
                         {"qzheader.bmp", "BM"}}};
    for (const auto& [name, text] : languages) support.entries.push_back({name + ".lng", text});
    for (const FakeEntry& file : files) support.entries.push_back(file);
    std::string program = ProgramFileBytes(253440, support.Serialize(), payload);
    if (cutInPayload) program.resize(253440 + 10 + support.Serialize().size() + *cutInPayload);
    p.files.AddFile(p.process.programPath, program);
  }

  // Runs a user's action; false when it ended the program.
  bool Do(const std::function<void()>& action) {
    try {
      action();
      return true;
    } catch (const ProcessTerminated& end) {
      exitCode = end.exitCode;
      return false;
    }
  }
  bool Click(int id) {
    return Do([&] { p.windows.Click(id); });
  }
  bool Next() { return Click(kIdBtnNext); }
  bool Back() { return Click(kIdBtnBack); }
  bool Cancel() { return Click(kIdBtnCancel); }
  bool Press(FormKey key) {
    return Do([&] { p.windows.Press(key); });
  }
  // The user picks a language on page 1.
  bool ChooseLanguage(int index) {
    return Do([&] {
      p.windows.controls.at(kIdComboLng)->SetItemIndex(index);
      form.Changed(kIdComboLng);
    });
  }
  // The user's exit code: the window closed (the program returns it) or the
  // process was ended.
  std::optional<int> Ended() const {
    if (exitCode) return exitCode;
    if (!p.windows.open) return form.ExitCode();
    return std::nullopt;
  }

  Control& C(int id) { return form.C(id); }
  std::string Text(int id) { return form.C(id).Text(); }
  bool Visible(int id) { return form.C(id).Visible(); }
  int Page() { return form.State().CurrentPage; }
  int Focused() { return p.windows.FocusedId(); }
  std::string LastBox() { return p.dialogs.shown.empty() ? std::string() : p.dialogs.shown.back().text; }
  std::string Work() { return form.Work().Path(); }
  bool WorkFolderLeft() {
    auto paths = p.files.PathsBelow("C:\\Temp");
    paths.erase("c:\\temp");
    return !paths.empty();
  }
};

// No earlier installation is looked for.
inline constexpr const char* kNoEarlier = "DisableUpdate=0\r\n";
// Every page 2 to 9 on.
inline constexpr const char* kAllPages =
    "DialogWelcome=1\r\nDialogLicense=1\r\nDialogReadme=1\r\nDialogUserInfo=1\r\nDialogDestinationFolder=1\r\n"
    "DialogProgramGroup=1\r\nDialogReady=1\r\nDialogFinish=1\r\n";

}  // namespace qz::test
