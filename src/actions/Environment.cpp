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

// What became of a mode: empty when it did what the line says, else the
// cause of its failure. A line that changes nothing as it asks is marked
// skipped on the run.
std::string ApplyMode(const RunContext& run, const std::string& name, const std::string& text,
                      const std::string& mode, bool record) {
  IRegistry& registry = run.platform.registry;
  const std::optional<RegistryValue> current = registry.ReadValue(kMachine, kEnvironmentKey, name, RegistryView::Own);
  const std::optional<std::string> old = current ? AsString(*current) : std::nullopt;
  auto recordEntry = [&](const std::string& entry) {
    if (record) run.record.AppendRecordEntry("Environment", entry);
  };
  auto written = [&](const std::string& value) {
    if (WriteEnvironmentVariable(registry, name, current, value)) return std::string();
    return run.Cause("the variable could not be written", registry.LastError());
  };
  const char* notText = "the variable's value is no text";

  if (mode == "Remove") {
    if (!current) {
      run.Skip("the variable does not exist");
      return {};
    }
    if (registry.DeleteValue(kMachine, kEnvironmentKey, name)) return {};
    return run.Cause("the variable could not be removed", registry.LastError());
  }
  if (!current) {
    // Append and Prepend to a missing variable create it, as Overwrite does.
    std::string cause = written(text);
    if (cause.empty()) recordEntry(Concat({"D", name}));
    return cause;
  }
  if (mode == "Overwrite") {
    if (record) {
      if (!old) return notText;
      // "E" for an expandable string, so that it comes back as one: "W"
      // alone cannot tell the uninstaller the type.
      const char* letter = current->type == reg_type::kExpandString ? "E" : "W";
      recordEntry(RecordEntry({Concat({letter, name}), *old}));
    }
    return written(text);
  }
  if (!old) return notText;
  std::string cause = written(mode == "Append" ? Concat({*old, ";", text}) : Concat({text, ";", *old}));
  // A prepended part is recorded with the separator after it, so that the
  // uninstaller takes it from the front; an appended one as it is.
  if (cause.empty()) recordEntry(RecordEntry({Concat({"U", name}), mode == "Append" ? text : Concat({text, ";"})}));
  return cause;
}

bool KnownMode(const std::string& mode) {
  return mode == "Remove" || mode == "Append" || mode == "Prepend" || mode == "Overwrite";
}

}  // namespace

void ApplyEnvironmentLine(const RunContext& run, const std::string& line) {
  const std::vector<std::string> f = ActionFields(line);
  if (!run.HasFields(f, kFieldCount)) return;
  if (!KnownMode(f[2])) return run.PassOver(Concat({"mode \"", f[2], "\" unknown"}));
  const std::string name = run.macros.Expand(f[0]);
  const std::string text = run.macros.Expand(f[1]);
  std::string cause;
  try {
    cause = ApplyMode(run, name, text, f[2], IsYes(f[3]));
  } catch (const Error&) {
    cause = run.RecordCause();
  }
  if (!cause.empty()) {
    const std::string shown = Concat({"HKLM\\", kEnvironmentKey, "\\", name});
    // A removal that fails shows no box, as it never did; the run still
    // counts it.
    if (f[2] == "Remove")
      run.FailQuietly(cause);
    else
      run.Fail(kMessageValue, shown, cause);
    return;
  }
  run.Pause(kPauseMs);
}

}  // namespace qz
