/*
 * Writes the uninstall record's header sections and the Add/Remove Programs entry, taking texts,
 * settings and macros from the RunContext. The record is written through run.record; the entry
 * goes through EntryWriter, which creates the key under HKEY_LOCAL_MACHINE and writes its values
 * in order. EntryWriter stops writing after the first failed write, so RegisterUninstallEntry
 * checks for failure only once, after the last value.
 */
#include "install/RecordHeader.h"

#include "run/ActionFields.h"
#include "model/ControlIds.h"
#include "run/RunContext.h"
#include "platform/NumberText.h"

namespace qz {

namespace {

const char* Flag(bool value) { return value ? "1" : "0"; }

// The language's texts of one program, expanded, under the same keys.
void CopyTexts(const RunContext& run, const char* from, const char* to, int count) {
  // Keys run from 0 to count-1 as decimal text: a count of 7 writes keys "0" to "6", each with its
  // text expanded.
  for (int key = 0; key < count; ++key)
    run.record.WriteText(to, DecimalText(key), run.macros.Expand(run.language.ReadString(from, key)));
}

void General(const RunContext& run, const char* key, const std::string& value) {
  run.record.WriteText("General", key, value);
}

std::string Expanded(const RunContext& run, SetupKey key) { return run.macros.Expand(run.config.Text(key)); }

// Pads to two digits, so 3 gives "03" and 12 stays "12". InstallDate is then always year, month
// and day with no separators.
std::string TwoDigits(int number) { return (number < 10 ? "0" : "") + DecimalText(number); }

// Writes the values of one registry key in order; after the first failure
// it writes nothing more.
class EntryWriter {
 public:
  // The key is created here; if that fails, ok_ starts false and no value is ever written.
  EntryWriter(IRegistry& registry, std::string key)
      : registry_(registry), key_(std::move(key)), ok_(registry.CreateKey(RegistryRoot::LocalMachine, key_)) {}
  void Text(const char* name, const std::string& text) { Value(name, StringValue(text)); }
  void Value(const char* name, const RegistryValue& data) {
    // The && short-circuits, so the registry is not called again once a write has failed.
    ok_ = ok_ && registry_.WriteValue(RegistryRoot::LocalMachine, key_, name, data);
  }
  bool Ok() const { return ok_; }
  const std::string& Key() const { return key_; }

 private:
  IRegistry& registry_;
  std::string key_;
  bool ok_;
};

}  // namespace

void WriteRecordHeader(const RunContext& run, const std::string& installDir) {
  CopyTexts(run, "Uninstall", "Messages", 7);
  CopyTexts(run, "Updater", "Updater", 9);

  const SetupConfig& config = run.config;
  General(run, "AppName", run.macros.Resolve("<AppName>"));
  General(run, "AppVersion", run.macros.Resolve("<AppVersion>"));
  General(run, "Admin", Flag(config.Admin()));
  if (!config.MainExecutable().empty()) General(run, "MainExecutable", Expanded(run, SetupKey::MainExecutable));
  General(run, "InstallDir", installDir);
  // The Start menu folder is the all-users one or the user's own, chosen by AllUsersMenu. The
  // group name from the combo box follows it.
  General(run, "ProgramGroupDir",
          Concat({run.macros.Resolve(config.AllUsersMenu() ? "<CommonProgramsMenu>" : "<ProgramsMenu>"), "\\",
                  run.controls.C(kIdComboBox1).Text()}));
  if (run.state.UninstallEnabled) {
    // When the uninstall page is not visited, the value is still written, but empty.
    General(run, "UninstallURL", config.VisitUninstallPage() ? Expanded(run, SetupKey::UninstallURL) : std::string());
    General(run, "UninstallForce", Flag(config.UninstallForce()));
    General(run, "UninstallRestart", Flag(config.UninstallRestart()));
  }
  if (config.Updater()) General(run, "UpdateURL", Expanded(run, SetupKey::UpdateURL));
}

void RegisterUninstallEntry(const RunContext& run, const std::string& installDir) {
  TextMacros& macros = run.macros;
  const std::string appName = macros.Resolve("<AppName>");
  const std::string version = macros.Resolve("<AppVersion>");
  const std::string key = kUninstallKeyBase + appName;
  // Recorded before it is made: a record that cannot take the entry stops
  // the run before the key exists, so that a rollback finds every key this
  // run made in its record.
  run.record.AppendRecordEntry("RegistryKeys", "HKEY_LOCAL_MACHINE*?" + key);
  EntryWriter entry(run.platform.registry, key);
  entry.Text("DisplayName", Concat({appName, " ", version}));
  entry.Text("DisplayVersion", version);
  // The icon comes from the record's [General] MainExecutable. WriteRecordHeader writes that value
  // only when the configuration names a main executable.
  const std::string mainExecutable = run.record.ReadString("General", "MainExecutable", "");
  if (!mainExecutable.empty()) entry.Text("DisplayIcon", mainExecutable);
  entry.Text("InstallLocation", installDir);
  // A negative size in a damaged configuration counts as none.
  const std::int32_t filesSize = run.config.FilesSize();
  // Integer division to kilobytes: 2,500,000 bytes gives 2441.
  entry.Value("EstimatedSize", DwordValue(filesSize > 0 ? static_cast<std::uint32_t>(filesSize / 1024) : 0));
  const CalendarDate today = run.platform.system.LocalDate();
  entry.Text("InstallDate", DecimalText(today.year) + TwoDigits(today.month) + TwoDigits(today.day));
  entry.Text("HelpLink", macros.Expand(macros.Resolve("<SupportLink>")));
  entry.Text("Publisher", macros.Resolve("<CompanyName>"));
  entry.Text("UninstallString", macros.Expand("<InstallDir>\\Uninstall.exe"));
  entry.Text("URLInfoAbout", macros.Expand(macros.Resolve("<WebSite>")));
  // A single check after all values: any failed create or write reports the whole key. The log
  // does not show which value failed.
  if (!entry.Ok())
    run.Fail(15, "HKEY_LOCAL_MACHINE\\" + entry.Key(),
             run.Cause("the Add/Remove entry could not be written", run.platform.registry.LastError()));
}

}  // namespace qz
