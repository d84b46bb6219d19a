#include "install/RecordHeader.h"

#include "app/ControlIds.h"
#include "install/RunContext.h"

namespace qz {

namespace {

const char* Flag(bool value) { return value ? "1" : "0"; }

// The language's texts of one program, expanded, under the same keys.
void CopyTexts(const RunContext& run, const char* from, const char* to, int count) {
  for (int key = 0; key < count; ++key)
    run.record.WriteText(to, std::to_string(key),
                         run.macros.Expand(run.language.ReadString(from, key)));
}

std::string TwoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

}  // namespace

void WriteRecordHeader(const RunContext& run, const std::string& installDir) {
  CopyTexts(run, "Uninstall", "Messages", 7);
  CopyTexts(run, "Updater", "Updater", 9);

  const SetupConfig& config = run.config;
  UninstallRecord& record = run.record;
  record.WriteText("General", "AppName", run.macros.Resolve("<AppName>"));
  record.WriteText("General", "AppVersion", run.macros.Resolve("<AppVersion>"));
  record.WriteText("General", "Admin", Flag(config.Admin()));
  if (!config.MainExecutable().empty())
    record.WriteText("General", "MainExecutable", run.macros.Expand(config.MainExecutable()));
  record.WriteText("General", "InstallDir", installDir);
  const std::string menu = run.macros.Resolve(config.AllUsersMenu() ? "<CommonProgramsMenu>" : "<ProgramsMenu>");
  record.WriteText("General", "ProgramGroupDir", menu + "\\" + run.controls.C(kIdComboBox1).Text());
  if (run.state.UninstallEnabled) {
    record.WriteText("General", "UninstallURL",
                     config.VisitUninstallPage() ? run.macros.Expand(config.UninstallURL()) : std::string());
    record.WriteText("General", "UninstallForce", Flag(config.UninstallForce()));
    record.WriteText("General", "UninstallRestart", Flag(config.UninstallRestart()));
  }
  if (config.Updater()) record.WriteText("General", "UpdateURL", run.macros.Expand(config.UpdateURL()));
}

void RegisterUninstallEntry(const RunContext& run, const std::string& installDir) {
  IRegistry& registry = run.platform.registry;
  const RegistryRoot hklm = RegistryRoot::LocalMachine;
  const std::string appName = run.macros.Resolve("<AppName>");
  const std::string key = kUninstallKeyBase + appName;
  const std::string mainExecutable = run.record.ReadString("General", "MainExecutable", "");
  const std::int32_t filesSize = run.config.FilesSize();
  const CalendarDate today = run.platform.system.LocalDate();

  struct Value {
    const char* name;
    RegistryValue data;
  };
  std::vector<Value> values;
  values.push_back({"DisplayName", StringValue(appName + " " + run.macros.Resolve("<AppVersion>"))});
  values.push_back({"DisplayVersion", StringValue(run.macros.Resolve("<AppVersion>"))});
  if (!mainExecutable.empty()) values.push_back({"DisplayIcon", StringValue(mainExecutable)});
  values.push_back({"InstallLocation", StringValue(installDir)});
  // A negative size in a damaged configuration counts as none.
  values.push_back({"EstimatedSize", DwordValue(filesSize > 0 ? static_cast<std::uint32_t>(filesSize / 1024) : 0)});
  values.push_back({"InstallDate", StringValue(std::to_string(today.year) + TwoDigits(today.month) +
                                               TwoDigits(today.day))});
  values.push_back({"HelpLink", StringValue(run.macros.Expand(run.macros.Resolve("<SupportLink>")))});
  values.push_back({"Publisher", StringValue(run.macros.Resolve("<CompanyName>"))});
  values.push_back({"UninstallString", StringValue(run.macros.Expand("<InstallDir>\\Uninstall.exe"))});
  values.push_back({"URLInfoAbout", StringValue(run.macros.Expand(run.macros.Resolve("<WebSite>")))});

  bool written = registry.CreateKey(hklm, key);
  for (std::size_t i = 0; written && i < values.size(); ++i)
    written = registry.WriteValue(hklm, key, values[i].name, values[i].data);
  if (!written) run.Fail(15, "HKEY_LOCAL_MACHINE\\" + key);
  run.record.AppendRecordEntry("RegistryKeys", "HKEY_LOCAL_MACHINE*?" + key);
}

}  // namespace qz
