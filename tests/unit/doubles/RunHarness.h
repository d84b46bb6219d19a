#pragma once
// The install run over the doubles: a package in a memory program file, its
// setup.ini and language file in the work folder, the wizard's controls as
// the form lays them out, and the run's parts wired to all of it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/ControlIds.h"
#include "app/FormLayout.h"
#include "model/SetupState.h"
#include "doubles/PackageBytes.h"
#include "doubles/TestPlatform.h"
#include "install/InstallRun.h"
#include "package/PathText.h"
#include "package/SetupConfig.h"
#include "package/TextMacros.h"

namespace qz::test {

// One [Files] line and the file its cabinet holds.
struct PayloadFile {
  std::string destination;  // as configured, e.g. "<InstallDir>\a.txt"
  std::string data;
  std::string mode = "Overwrite";
  std::string remove = "Yes";
  std::string entryName = {};  // name inside the cabinet; default: the destination's file name
};

inline constexpr const char* kWork = "C:\\Temp\\QZTMP123";
inline constexpr const char* kLanguage =
    "[Install]\r\n2=Installing files...\r\n3=Creating shortcuts...\r\n4=Creating registry entries...\r\n"
    "5=Modifying INI files...\r\n6=Creating associations...\r\n10=Finishing setup...\r\n"
    "[Messages]\r\n12=File exists:<#>%s<#>Overwrite?\r\n13=Error creating directory:<#>%s\r\n"
    "14=Error extracting:<#>%s\r\n15=Error creating registry key:<#>%s\r\n18=Error creating registry value:<#>%s\r\n"
    "[Uninstall]\r\n0=<AppName> <AppVersion> Uninstall\r\n1=Remove <AppName>?\r\n2=Removed.%nBye\r\n"
    "[Updater]\r\n0=Product Details\r\n7=Version %s is out<#>Get it?\r\n";

class RunHarness : public IFormControls, public IMacroState {
 public:
  // wrapProfile, when given, makes the profile service that the run uses
  // around the double's (a fuzz target bounds the number of calls).
  using ProfileWrapper = std::function<std::unique_ptr<IProfile>(IProfile& inner)>;
  explicit RunHarness(const ProfileWrapper& wrapProfile = {})
      : wrappedProfile_(wrapProfile ? wrapProfile(p.profile) : nullptr) {
    p.files.AddFolder(kWork);
    p.files.AddFolder("C:\\Media");
    p.windows.open = true;  // the wizard window exists (hidden in silent mode)
    for (const ControlLayout& layout : WizardFormLayout()) {
      Control* parent = layout.parentId ? controls_.at(layout.parentId).get() : nullptr;
      controls_[layout.design.id] = std::make_unique<MemoryControl>(
          layout.design, parent, [](const std::string&) { return true; });
    }
    C(kIdEdit1).SetText("C:\\Program Files\\Demo");
    C(kIdComboBox1).SetText("Demo");
    p.system.folders[0x02] = "C:\\Users\\ann\\Start Menu\\Programs";
    p.system.folders[0x17] = "C:\\ProgramData\\Start Menu\\Programs";
    p.files.AddFile(JoinPath({kWork, "English.lng"}), kLanguage);
  }

  // Writes setup.ini ([Setup] lines, then the [Files] lines and any further
  // sections) and the program file with one cabinet per file.
  void Package(const std::vector<PayloadFile>& files, const std::string& setupLines = "",
               const std::string& moreSections = "") {
    std::string payload, lines;
    for (std::size_t i = 0; i < files.size(); ++i) {
      const PayloadFile& f = files[i];
      const std::string name = f.entryName.empty() ? ExtractFileName(f.destination) : f.entryName;
      const std::string cabinet = FakeCabinet{"", {FakeEntry{name, f.data}}}.Serialize();
      payload += cabinet;
      lines += std::to_string(i) + "=" + f.destination + "?" + std::to_string(cabinet.size()) + "?" + f.mode + "?" +
               f.remove + "\r\n";
    }
    p.files.AddFile(JoinPath({kWork, "setup.ini"}),
                    "[Setup]\r\nAppName=Demo\r\nAppVersion=1.0\r\nFilesCount=" + std::to_string(files.size()) +
                        "\r\n" + setupLines + "[Files]\r\n" + lines + moreSections);
    const std::string support = "SUPPORT";
    p.files.AddFile(p.process.programPath, ProgramFileBytes(kImage, support, payload));
    state.PayloadCursor = static_cast<std::int32_t>(kImage + 10 + support.size());
    payloadEnd = state.PayloadCursor + static_cast<std::int32_t>(payload.size());
  }

  // Runs the install; true when it completed, false on its fatal stop.
  bool Run() {
    state.UninstallEnabled = config.Uninstall();  // as start-up sets it
    try {
      RunInstall(InstallRunParts{services, macros, config, language, state, *this, kWork});
      return true;
    } catch (const EInstallStopped&) {
      return false;
    }
  }

  std::string Installed(const std::string& path) { return p.files.FileExists(path) ? p.files.Data(path) : "<none>"; }
  std::string Record(const std::string& section, const std::string& key) {
    return IniFile(p.profile, JoinPath({kWork, "uninstall.ini"})).ReadString(section, key, "<none>");
  }
  std::vector<std::string> RecordList(const std::string& folderFile, const std::string& section) {
    IniFile record(p.profile, folderFile);
    std::vector<std::string> entries;
    for (const std::string& key : record.ReadSection(section)) entries.push_back(record.ReadString(section, key, ""));
    return entries;
  }

  Control& C(int id) override { return *controls_.at(id); }
  MemoryControl& M(int id) { return *controls_.at(id); }

  TestPlatform p;

 private:
  std::unique_ptr<IProfile> wrappedProfile_;  // made before the parts below take it

 public:
  IProfile& profile = wrappedProfile_ ? *wrappedProfile_ : p.profile;  // the one the run uses
  Platform services = p.Services(profile);
  SetupConfig config{profile, JoinPath({kWork, "setup.ini"})};
  IniFile language{profile, JoinPath({kWork, "English.lng"})};
  TextMacros macros{services, *this};
  SetupState state;
  std::vector<std::string> userVariables;
  std::int32_t payloadEnd = 0;
  static constexpr std::size_t kImage = 300;

 private:
  std::string ControlText(int id) override { return controls_.at(id)->Text(); }
  const SetupConfig* Config() override { return &config; }
  const IniFile* Language() override { return &language; }
  const std::vector<std::string>& UserVariables() override { return userVariables; }
  std::string WorkFolderPath() override { return kWork; }
  WindowHandle Owner() override { return p.windows.FormHandle(); }

  std::map<int, std::unique_ptr<MemoryControl>> controls_;
};

}  // namespace qz::test
