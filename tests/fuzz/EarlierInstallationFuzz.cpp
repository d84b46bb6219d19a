// Start-up meeting an earlier installation: its registry entry, the
// record in its folder and the user's programs menu taken from the input.
// A Start-menu group taken over from the record lies in the programs menu
// (no drive, root or ".." step in it), and the record's path is compared
// with the menu without regard to case as the system upper-cases text: the
// same record in capitals gives the same group in capitals.
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "app/Form1.h"
#include "doubles/FakeCabinetLibrary.h"
#include "doubles/PackageBytes.h"
#include "doubles/TestPlatform.h"
#include "model/ControlIds.h"
#include "package/CodePage1252.h"

namespace {

using namespace qz;

constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo";
constexpr const char* kFolder = "C:\\Apps\\Old Demo";
constexpr const char* kLanguage =
    "[Info]\r\nid=1033\r\n[Title]\r\n0=<AppName> Setup\r\n[Buttons]\r\n0=< Back\r\n1=Next >\r\n2=Cancel\r\n"
    "[Messages]\r\n0=Exit <AppName>?\r\n11=%s was installed before. Remove it first?\r\n25=No %s to update.\r\n";

struct Input {
  std::string setup;        // [Setup] lines before the fixed ones
  std::string uninstaller;  // the registry entry's UninstallString; empty: the default
  std::string record;       // the earlier folder's Uninstall.ini; empty: none
  std::string menu;         // the user's programs menu; empty: the default
  std::string answers;      // a byte per message box: odd for Yes
};

// The Start-menu group that start-up fixed, if it fixed one.
struct Outcome {
  bool ended = false;
  std::optional<std::string> group;
};

Outcome StartUp(const Input& in) {
  test::TestPlatform p;
  Platform services = p.Services();
  TForm1 form(services);
  p.files.AddFolder("C:\\Temp");
  p.files.freeBytes['C'] = 1000000;
  p.system.folders[0x02] = in.menu.empty() ? "C:\\Users\\ann\\Start Menu\\Programs" : in.menu;
  p.system.folders[0x17] = "C:\\ProgramData\\Start Menu\\Programs";
  const std::string uninstaller = in.uninstaller.empty() ? std::string(kFolder) + "\\Uninstall.exe" : in.uninstaller;
  p.registry.Set(RegistryRoot::LocalMachine, kUninstallKey, "UninstallString", uninstaller);
  p.files.AddFolder("C:\\Apps");
  p.files.AddFolder(kFolder);
  p.files.AddFile(std::string(kFolder) + "\\Uninstall.exe", "MZ");
  if (!in.record.empty()) p.files.AddFile(std::string(kFolder) + "\\Uninstall.ini", in.record);
  for (const char answer : in.answers) p.dialogs.answers.push_back(answer & 1 ? mb::kIdYes : mb::kIdNo);

  test::FakeCabinet support{"",
                            {{"setup.ini", "[Setup]\r\n" + in.setup +
                                               "\r\nAppName=Demo\r\nAppVersion=2.0\r\nDisableUpdate=0\r\n"
                                               "DialogProgramGroup=1\r\nProgramGroup=Demo\r\n"},
                             {"English.lng", kLanguage},
                             {"qzwizard.bmp", "BM"},
                             {"qzheader.bmp", "BM"}}};
  p.files.AddFile(p.process.programPath, test::ProgramFileBytes(fuzz::kFirstGuess, support.Serialize(), ""));
  Outcome outcome;
  try {
    p.windows.RunForm(form, FormDesign{kWizardWindowClass, "Setup", 500, 362});
  } catch (const test::ProcessTerminated&) {
    outcome.ended = true;
    return outcome;
  }
  Control& combo = form.C(kIdComboBox1);
  if (!combo.Enabled() && !form.C(kIdCheckBox2).Enabled() && combo.Items().size() == 1)
    outcome.group = combo.Items()[0];
  return outcome;
}

// Whether a group joined to the menu's path stays below it.
bool StaysBelow(const std::string& group) {
  if (group.empty() || group[0] == '\\' || group[0] == '/' || group.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = group.find_first_of("\\/", start);
    const std::string step = group.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (step == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// The record with its ProgramGroupDir value in capitals.
std::string InCapitals(const std::string& record) {
  std::string result;
  std::size_t start = 0;
  while (start < record.size()) {
    std::size_t end = record.find('\n', start);
    end = end == std::string::npos ? record.size() : end + 1;
    std::string line = record.substr(start, end - start);
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && UpperCase1252(line.substr(0, equals)).find("PROGRAMGROUPDIR") != std::string::npos)
      line = line.substr(0, equals + 1) + UpperCase1252(line.substr(equals + 1));
    result += line;
    start = end;
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // [Setup] lines \0 UninstallString \0 Uninstall.ini \0 programs menu \0 answers
  const std::vector<std::string> parts = fuzz::Parts(fuzz::Bytes(data, size), 5);
  Input input{parts[0], parts[1], parts[2], parts[3], parts[4]};
  const Outcome outcome = StartUp(input);
  if (outcome.group) QZ_FUZZ_CHECK(StaysBelow(*outcome.group));

  input.record = InCapitals(input.record);
  const Outcome capitals = StartUp(input);
  QZ_FUZZ_CHECK(capitals.ended == outcome.ended);
  QZ_FUZZ_CHECK(capitals.group.has_value() == outcome.group.has_value());
  if (outcome.group && capitals.group) QZ_FUZZ_CHECK(UpperCase1252(*outcome.group) == UpperCase1252(*capitals.group));
  return 0;
}
