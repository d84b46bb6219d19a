/*
 * Sets up one install run for the action tests: ActionTest writes a setup.ini and an English
 * language file into the test platform's files, opens them as config, language and macro state,
 * and joins them with the setup state, the controls and an uninstall record into a RunContext. A
 * fixture calls Open from SetUp, with any further setup sections, before an action runs; helpers
 * then read back the record's list sections and the message boxes shown. Edit box 1 holds C:\App
 * for the macros.
 */
#pragma once
// What the action tests share: an install run's context over the doubles,
// with the English messages, a few wizard controls and an uninstall record
// in the work folder.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ControlIds.h"
#include "model/SetupState.h"
#include "doubles/TestPlatform.h"
#include "run/RunContext.h"
#include "run/UninstallRecord.h"
#include "package/SetupConfig.h"
#include "package/TextMacros.h"

namespace qz::test {

// The wizard controls that the actions read, made on first use.
class ActionControls : public IFormControls {
 public:
  // The map entry starts null; the control is made on the first lookup of an id, and later lookups
  // return that same control, so state a fixture sets is what the action reads.
  Control& C(int id) override {
    auto& control = controls_[id];
    if (!control) {
      ControlDesign design;
      design.id = id;
      // The callback answers false for any string.
      control = std::make_unique<MemoryControl>(design, nullptr, [](const std::string&) { return false; });
    }
    return *control;
  }

 private:
  std::map<int, std::unique_ptr<MemoryControl>> controls_;
};

struct ActionMacroState : IMacroState {
  std::map<int, std::string> controls;
  std::optional<SetupConfig> config;
  std::optional<IniFile> language;
  std::vector<std::string> variables;
  // count before [] lets an unknown id give empty text without adding an entry.
  std::string ControlText(int id) override { return controls.count(id) ? controls[id] : std::string(); }
  // Null until a test emplaces config; Open does.
  const SetupConfig* Config() override { return config ? &*config : nullptr; }
  const IniFile* Language() override { return language ? &*language : nullptr; }
  const std::vector<std::string>& UserVariables() override { return variables; }
  // The same folder that Open fills, so paths the macros build match its files.
  std::string WorkFolderPath() override { return "C:\\Temp\\QZTMP123"; }
  WindowHandle Owner() override { return nullptr; }
};

inline constexpr const char* kRecordPath = "C:\\Temp\\QZTMP123\\uninstall.ini";

class ActionTest : public ::testing::Test {
 protected:
  // Members start in declaration order: services is taken from p and macros from services and
  // macroState, so these lines must stay above macros.
  TestPlatform p;
  Platform services = p.Services();
  ActionMacroState macroState;
  TextMacros macros{services, macroState};
  SetupState state;
  ActionControls controls;
  std::optional<SetupConfig> config;
  std::optional<IniFile> language;
  std::optional<UninstallRecord> record;
  std::optional<RunContext> run;

  // setupSections: the sections of setup.ini after [Setup].
  void Open(const std::string& setupSections = "") {
    // The files exist before config, language and the record below open them through p.profile.
    p.files.AddFolder("C:\\Temp");
    p.files.AddFolder("C:\\Temp\\QZTMP123");
    p.files.AddFile("C:\\Temp\\QZTMP123\\setup.ini", "[Setup]\r\nAppName=Demo\r\n" + setupSections);
    p.files.AddFile("C:\\Temp\\QZTMP123\\English.lng",
                    "[Install]\r\n7=Registering Fonts...\r\n8=Registering ActiveX...\r\n"
                    "9=Registering Type Library...\r\n"
                    "[Messages]\r\n"
                    "13=Error creating directory:<#>%s<#><#>Access is denied.\r\n"
                    "16=Error creating shortcut:<#>%s<#><#>Access is denied.\r\n"
                    "17=Error creating registry key:<#>%s<#><#>Access is denied.\r\n"
                    "18=Error creating registry value:<#>%s<#><#>Access is denied.\r\n"
                    "19=Error writing INI value:<#>%s<#><#>Access is denied.\r\n"
                    "20=Error creating association for:<#>%s<#><#>Access is denied.\r\n"
                    "21=Error registering font:<#>%s\r\n"
                    "22=Unable to register DLL/OCX:<#>%s\r\n"
                    "23=Unable to register Type Library:<#>%s\r\n");
    config.emplace(p.profile, "C:\\Temp\\QZTMP123\\setup.ini");
    language.emplace(p.profile, "C:\\Temp\\QZTMP123\\English.lng");
    macroState.config.emplace(p.profile, "C:\\Temp\\QZTMP123\\setup.ini");
    macroState.language.emplace(p.profile, "C:\\Temp\\QZTMP123\\English.lng");
    // Association tests show <InstallDir> expanding to this text.
    macroState.controls[kIdEdit1] = "C:\\App";
    record.emplace(p.profile, kRecordPath);
    p.windows.open = true;
    // Built last, from the objects set up above.
    run.emplace(RunContext{services, macros, *config, *language, state, controls, *record});
  }
  void SetUp() override { Open(); }

  // The entries of a list section of the record, in order.
  std::vector<std::string> Entries(const std::string& section) const {
    std::vector<std::string> entries;
    // ReadSection gives the section's keys in order; each key's value is one entry.
    for (const std::string& key : record->ReadSection(section)) entries.push_back(record->ReadString(section, key, ""));
    return entries;
  }
  // The texts of the message boxes shown, in order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const ShownMessage& m : p.dialogs.shown) texts.push_back(m.text);
    return texts;
  }
  // Every message box shown was the run's failure box.
  void ExpectFailureBoxes() const {
    for (const ShownMessage& m : p.dialogs.shown) {
      EXPECT_EQ(m.caption, "Setup");
      EXPECT_EQ(m.flags, mb::kOk | mb::kIconError);
      // Only the owner being present is checked, not which window it is.
      EXPECT_NE(m.owner, nullptr);
    }
  }
  // Clears the shown boxes, the pump counters and InstallErrors, so a second action in one test is
  // judged on its own.
  void Reset() {
    p.dialogs.shown.clear();
    p.pump.slept = 0;
    p.pump.pumps = 0;
    state.InstallErrors = false;
  }
};

}  // namespace qz::test
