// Undoing the changes to the system's environment variables.
#include <iterator>

#include "actions/EnvironmentVariable.h"
#include "platform/Registration.h"
#include "uninstall/Undo.h"

namespace qz {

namespace {

constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;

// Variables that Windows defines itself: an entry that would delete one is
// refused, whatever the record says.
constexpr const char* kWindowsVariables[] = {
    "COMSPEC", "DRIVERDATA", "NUMBER_OF_PROCESSORS", "OS", "PATH", "PATHEXT", "PROCESSOR_ARCHITECTURE",
    "PROCESSOR_IDENTIFIER", "PROCESSOR_LEVEL", "PROCESSOR_REVISION", "PSMODULEPATH", "SYSTEMROOT", "TEMP", "TMP",
    "USERNAME", "WINDIR",
};

bool IsWindowsVariable(ISystem& system, const std::string& name) {
  const std::string upper = system.UpperCase(name);
  for (const char* variable : kWindowsVariables)
    if (upper == variable) return true;
  return false;
}

// The value without the part that was appended or prepended to it ("U"):
// the part as the last, the first or an inner item of the ";" list, in
// that order, or the whole value. The value as it stands when the part is
// not there (the user took it out).
std::string WithoutPart(const std::string& value, const std::string& part) {
  if (value == part) return std::string();
  const std::string tail = ";" + part;
  if (value.size() > tail.size() && value.compare(value.size() - tail.size(), tail.size(), tail) == 0)
    return value.substr(0, value.size() - tail.size());
  const std::string head = part + ";";
  if (value.compare(0, head.size(), head) == 0) return value.substr(head.size());
  const std::size_t inner = value.find(";" + part + ";");
  if (inner != std::string::npos) return value.substr(0, inner) + value.substr(inner + part.size() + 1);
  return value;
}

// One entry: false when it failed.
bool UndoVariable(const UndoContext& undo, char kind, const std::string& name, const std::string& text) {
  IRegistry& registry = undo.services.registry;
  const std::optional<RegistryValue> current = registry.ReadValue(kMachine, kEnvironmentKey, name, RegistryView::Own);
  switch (kind) {
    case 'D':
      return !current || registry.DeleteValue(kMachine, kEnvironmentKey, name);
    case 'W':
      return WriteEnvironmentVariable(registry, name, current, text);
    case 'U': {
      if (!current) return true;  // the user deleted the variable since
      const std::optional<std::string> value = AsString(*current);
      if (!value) return false;
      const std::string kept = WithoutPart(*value, text);
      return kept == *value || WriteEnvironmentVariable(registry, name, current, kept);
    }
    default:
      return false;
  }
}

}  // namespace

void UndoEnvironment(const UndoContext& undo) {
  const UndoContext::NewestFirstEntries entries = undo.NewestFirst(RecordList::Environment);
  for (const std::string& entry : entries) {
    const std::size_t separator = entry.find("*?");
    const std::string name = entry.substr(1, separator == std::string::npos ? std::string::npos : separator - 1);
    const std::string text = separator == std::string::npos ? std::string() : entry.substr(separator + 2);
    if (entry[0] == 'D' && IsWindowsVariable(undo.services.system, name)) {
      undo.PassOver(entry + " (refused)");
    } else if (name.empty() || !UndoVariable(undo, entry[0], name, text)) {
      undo.PassOver("HKEY_LOCAL_MACHINE\\" + std::string(kEnvironmentKey) + "\\" + name);
    }
  }
  if (!entries.empty()) undo.services.registration.BroadcastSettingChange("Environment");
}

}  // namespace qz
