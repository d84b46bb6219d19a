// The install run's action lines ([Shortcuts], [Registry], [INI],
// [Extensions], [Environments], [Others], [Commands]) and the user
// variables of [Variables], run over the doubles. No line may throw out of
// its action; a failure is reported once with its box and InstallErrors;
// the record numbers its entries densely, none written over; binary registry
// data keeps every hex digit it was given.
#include <map>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "RecordLists.h"
#include "run/ActionFields.h"
#include "actions/Associations.h"
#include "actions/Commands.h"
#include "actions/Environment.h"
#include "actions/IniValues.h"
#include "actions/Others.h"
#include "actions/RegistryData.h"
#include "actions/RegistryValues.h"
#include "actions/Shortcuts.h"
#include "doubles/TestPlatform.h"
#include "run/RunContext.h"
#include "run/UninstallRecord.h"
#include "model/ControlIds.h"

namespace {

using namespace qz;

constexpr const char* kWork = "C:\\Temp\\QZTMP123";
constexpr const char* kRecord = "C:\\Temp\\QZTMP123\\uninstall.ini";
constexpr const char* kLanguage =
    "[Install]\r\n7=Registering Fonts...\r\n8=Registering ActiveX...\r\n9=Registering Type Library...\r\n"
    "[Messages]\r\n13=Error creating directory:<#>%s\r\n16=Error creating shortcut:<#>%s\r\n"
    "17=Error creating registry key:<#>%s\r\n18=Error creating registry value:<#>%s\r\n"
    "19=Error writing INI value:<#>%s\r\n20=Error creating association for:<#>%s\r\n"
    "21=Error registering font:<#>%s\r\n22=Unable to register DLL/OCX:<#>%s\r\n"
    "23=Unable to register Type Library:<#>%s\r\n";

// The wizard controls that the actions read, made on first use.
class Controls : public IFormControls {
 public:
  Control& C(int id) override {
    std::unique_ptr<test::MemoryControl>& control = controls_[id];
    if (!control) {
      ControlDesign design;
      design.id = id;
      control = std::make_unique<test::MemoryControl>(design, nullptr, [](const std::string&) { return false; });
    }
    return *control;
  }

 private:
  std::map<int, std::unique_ptr<test::MemoryControl>> controls_;
};

struct MacroState : IMacroState {
  SetupConfig* config = nullptr;
  IniFile* language = nullptr;
  std::vector<std::string> variables;
  std::string ControlText(int id) override { return id == kIdEdit1 ? "C:\\App" : std::string(); }
  const SetupConfig* Config() override { return config; }
  const IniFile* Language() override { return language; }
  const std::vector<std::string>& UserVariables() override { return variables; }
  std::string WorkFolderPath() override { return kWork; }
  WindowHandle Owner() override { return nullptr; }
};

int HexDigits(std::string_view text) {
  int digits = 0;
  for (const char c : text)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) ++digits;
  return digits;
}

// Binary data is taken whole or refused: a value made of it holds every
// hex digit of the text, two to a byte.
void CheckBinaryData(const std::string& line) {
  const std::vector<std::string> fields = ActionFields(line);
  if (fields.size() < 5) return;
  const RegistryData data = EncodeRegistryData(fields[3], fields[4]);
  if (data.status != RegistryData::Valid || (fields[3] != "REG_BINARY" && fields[3] != "BINARY")) return;
  QZ_FUZZ_CHECK(data.value.data.size() <= kMaxBinaryBytes);
  QZ_FUZZ_CHECK(static_cast<std::size_t>(HexDigits(fields[4])) == 2 * data.value.data.size());
}

// Every list section an action appends to.
constexpr const char* kRecordSections[] = {"Files",       "Folders",     "RegistryKeys", "RegistryValues",
                                           "INIValues",   "Environment", "Fonts",        "ActiveX",
                                           "TypeLibrary", "ScreenSaver", "Wallpaper",    "ExecBeforeUninstall",
                                           "ExecAfterUninstall"};

using Action = void (*)(const RunContext&, const std::string&);
constexpr Action kActions[] = {CreateShortcut,       WriteRegistryLine, WriteIniLine, CreateAssociation,
                               ApplyEnvironmentLine, ApplyOtherLine};
// After the run's actions: a [Commands] line at the end of the run and at
// start-up, and a [Variables] line.
constexpr std::size_t kKinds = std::size(kActions) + 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // setup.ini sections \0 line \0 line ..., each line led by a digit that
  // picks its action ("0" to "5" as kActions, then the three others); the
  // first byte of setup.ini also picks how IsWow64Process answers.
  const std::vector<std::string> parts = fuzz::Parts(fuzz::Bytes(data, size), 1);
  test::TestPlatform p;
  Platform services = p.Services();
  p.files.AddFolder("C:\\Temp");
  p.files.AddFolder(kWork);
  p.files.AddFile(std::string(kWork) + "\\setup.ini", "[Setup]\r\nAppName=Demo\r\n" + parts[0]);
  p.files.AddFile(std::string(kWork) + "\\English.lng", kLanguage);
  p.windows.open = true;
  p.system.folders[0x02] = "C:\\Users\\ann\\Start Menu\\Programs";
  p.system.folders[0x17] = "C:\\ProgramData\\Start Menu\\Programs";
  if (!parts[0].empty()) p.processes.wow64 = static_cast<Wow64Answer>(static_cast<unsigned char>(parts[0][0]) % 4);

  SetupConfig config(p.profile, std::string(kWork) + "\\setup.ini");
  IniFile language(p.profile, std::string(kWork) + "\\English.lng");
  MacroState macroState;
  macroState.config = &config;
  macroState.language = &language;
  TextMacros macros(services, macroState);
  SetupState state;
  Controls controls;
  UninstallRecord record(p.profile, kRecord);
  const RunContext run{services, macros, config, language, state, controls, record};

  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (parts[i].empty()) continue;
    const std::size_t kind = static_cast<unsigned char>(parts[i][0] - '0') % kKinds;
    const std::string line = parts[i].substr(1);
    const std::size_t boxes = p.dialogs.shown.size();
    state.InstallErrors = false;
    if (kind < std::size(kActions)) {
      // The registry phase lists its lines' keys for the lines that keep theirs.
      if (kActions[kind] == WriteRegistryLine) {
        controls.C(kIdListBox1).ClearItems();
        controls.C(kIdListBox1).AddItem(std::to_string(i));
        CheckBinaryData(line);
      }
      kActions[kind](run, line);
    } else if (kind == std::size(kActions)) {
      RunCommandLine(services, macros, CommandStage::InstallRun, line, &record);
    } else if (kind == std::size(kActions) + 1) {
      RunCommandLine(services, macros, CommandStage::Startup, line, nullptr);
    } else {
      DefineVariable(services, macros, line, macroState.variables);
    }
    // A failure that the run passes over shows its box and is counted.
    bool failureShown = false;
    for (std::size_t b = boxes; b < p.dialogs.shown.size(); ++b)
      failureShown |= p.dialogs.shown[b].flags == (mb::kOk | mb::kIconError);
    QZ_FUZZ_CHECK(failureShown == state.InstallErrors);
  }

  // Numbered 0, 1, … in the order the entries came, none written over.
  for (const char* section : kRecordSections) {
    const std::vector<std::string> keys = fuzz::ListKeys(p.profile, kRecord, section);
    for (std::size_t k = 0; k < keys.size(); ++k) QZ_FUZZ_CHECK(keys[k] == std::to_string(k));
  }
  QZ_FUZZ_CHECK(p.files.OpenHandles() == 0);
  return 0;
}
