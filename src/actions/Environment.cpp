#include "actions/Environment.h"

#include <optional>

#include "run/ActionFields.h"
#include "actions/ActionSections.h"
#include "actions/EnvironmentVariable.h"
#include "run/RunContext.h"

namespace qz {

namespace {

constexpr std::size_t kFieldCount = kEnvironmentFieldCount;
constexpr int kMessageValue = 18;
constexpr unsigned kPauseMs = 100;
constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;

// Carries out the line's mode; false when reading or writing the variable
// failed.
bool ApplyMode(const RunContext& run, const std::string& name, const std::string& text, const std::string& mode,
               bool record) {
  IRegistry& registry = run.platform.registry;
  const std::optional<RegistryValue> current = registry.ReadValue(kMachine, kEnvironmentKey, name, RegistryView::Own);
  const std::optional<std::string> old = current ? AsString(*current) : std::nullopt;
  auto recordEntry = [&](const std::string& entry) {
    if (record) run.record.AppendRecordEntry("Environment", entry);
  };

  if (mode == "Remove") {
    if (current) registry.DeleteValue(kMachine, kEnvironmentKey, name);
    return true;
  }
  if (mode != "Append" && mode != "Prepend" && mode != "Overwrite") return true;
  if (!current) {
    // Append and Prepend to a missing variable create it, as Overwrite does.
    if (!WriteEnvironmentVariable(registry, name, current, text)) return false;
    recordEntry(Concat({"D", name}));
    return true;
  }
  if (mode == "Overwrite") {
    if (record) {
      if (!old) return false;
      recordEntry(RecordEntry({Concat({"W", name}), *old}));
    }
    return WriteEnvironmentVariable(registry, name, current, text);
  }
  if (!old) return false;
  const std::string joined = mode == "Append" ? Concat({*old, ";", text}) : Concat({text, ";", *old});
  if (!WriteEnvironmentVariable(registry, name, current, joined)) return false;
  recordEntry(RecordEntry({Concat({"U", name}), text}));
  return true;
}

}  // namespace

void ApplyEnvironmentLine(const RunContext& run, const std::string& line) {
  const std::vector<std::string> f = ActionFields(line);
  if (!run.HasFields(f, kFieldCount)) return;
  const std::string name = run.macros.Expand(f[0]);
  const std::string text = run.macros.Expand(f[1]);
  bool applied = false;
  try {
    applied = ApplyMode(run, name, text, f[2], IsYes(f[3]));
  } catch (const Error&) {
    // The uninstall record refused an entry.
  }
  if (!applied) {
    run.Fail(kMessageValue, Concat({"HKLM\\", kEnvironmentKey, "\\", name}));
    return;
  }
  run.Pause(kPauseMs);
}

}  // namespace qz
