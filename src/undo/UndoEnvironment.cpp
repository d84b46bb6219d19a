// Undoing the changes to the system's environment variables.
#include <iterator>

#include "actions/EnvironmentVariable.h"
#include "platform/Registration.h"
#include "undo/RegistrySafety.h"
#include "undo/Undo.h"

namespace qz {

namespace {

constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;

// The extensions that Windows itself lists in PATHEXT.
constexpr const char* kWindowsExtensions[] = {".COM", ".EXE", ".BAT", ".CMD", ".VBS", ".VBE",
                                              ".JS",  ".JSE", ".WSF", ".WSH", ".MSC", ".CPL"};

// The items of a ";" list.
std::vector<std::string> Items(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = list.find(';', start);
    items.push_back(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return items;
    start = end + 1;
  }
}

// The part a "U" entry added: a prepended one is recorded with the
// separator after it ("part;"), an appended one (and any of an earlier
// record) as it is.
std::string AddedPart(const std::string& text) {
  return text.size() > 1 && text.back() == ';' ? text.substr(0, text.size() - 1) : text;
}

// Whether an entry may change one of Windows' own variables. It may not
// delete one ("D") nor put back a whole earlier value ("W"): that cannot be
// told from planting one. It may take out ("U") what an installation
// appended to the lists that installations add to: folders of its own from
// Path and PSModulePath (no folder of Windows, no protected folder, nothing
// that names another variable), extensions of its own from PATHEXT.
bool MayChangeWindowsVariable(const UndoContext& undo, char kind, const std::string& name, const std::string& part) {
  ISystem& system = undo.services.system;
  const std::string upper = system.UpperCase(name);
  if (kind != 'U' || part.empty()) return false;
  for (const std::string& item : Items(AddedPart(part))) {
    if (upper == "PATH" || upper == "PSMODULEPATH") {
      if (!IsPlainFullPath(item) || undo.folders.RefusesFolder(item)) return false;
    } else if (upper == "PATHEXT") {
      const std::string extension = system.UpperCase(item);
      if (extension.size() < 2 || extension[0] != '.') return false;
      for (const char* own : kWindowsExtensions)
        if (extension == own) return false;
    } else {
      return false;
    }
  }
  return true;
}

// The value without the part that was appended to it ("U"): the part as
// the last, the first or an inner item of the ";" list, in that order, or
// the whole value. The value as it stands when the part is not there (the
// user took it out).
std::string WithoutAppended(const std::string& value, const std::string& part) {
  if (value == part) return std::string();
  const std::string tail = ";" + part;
  if (value.size() >= tail.size() && value.compare(value.size() - tail.size(), tail.size(), tail) == 0)
    return value.substr(0, value.size() - tail.size());
  const std::string head = part + ";";
  if (value.compare(0, head.size(), head) == 0) return value.substr(head.size());
  const std::size_t inner = value.find(";" + part + ";");
  if (inner != std::string::npos) return value.substr(0, inner) + value.substr(inner + part.size() + 1);
  return value;
}

// The value without what a "U" entry added. A prepended part ("part;") is
// taken from the front: the value's start, else (the text being one an
// earlier record appended) as an appended one, else its first occurrence
// that starts an item (the user prepended since).
std::string WithoutPart(const std::string& value, const std::string& text) {
  if (AddedPart(text) == text) return WithoutAppended(value, text);
  if (value.compare(0, text.size(), text) == 0) return value.substr(text.size());
  const std::string kept = WithoutAppended(value, text);
  if (kept != value) return kept;
  for (std::size_t at = value.find(text); at != std::string::npos; at = value.find(text, at + 1))
    if (at > 0 && value[at - 1] == ';') return value.substr(0, at) + value.substr(at + text.size());
  return value;
}

// One entry: false when it failed.
bool UndoVariable(const UndoContext& undo, char kind, const std::string& name, const std::string& text) {
  IRegistry& registry = undo.services.registry;
  const std::optional<RegistryValue> current = registry.ReadValue(kMachine, kEnvironmentKey, name, RegistryView::Own);
  switch (kind) {
    case 'D':
      return !current || registry.DeleteValue(kMachine, kEnvironmentKey, name);
    case 'W':  // a string; an earlier record's expandable one too, hence the old rule
      return WriteEnvironmentVariable(registry, name, current, text);
    case 'E':  // an expandable string
      return registry.WriteValue(kMachine, kEnvironmentKey, name, StringValue(text, reg_type::kExpandString));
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
    if (IsWindowsVariable(undo.services.system, name) && !MayChangeWindowsVariable(undo, entry[0], name, text)) {
      undo.PassOver(entry + " (refused)");
    } else if (name.empty() || !UndoVariable(undo, entry[0], name, text)) {
      undo.PassOver("HKEY_LOCAL_MACHINE\\" + std::string(kEnvironmentKey) + "\\" + name);
    } else {
      undo.Done("Undid environment entry", std::string(1, entry[0]) + " " + name);
    }
  }
  if (!entries.empty()) undo.services.registration.BroadcastSettingChange("Environment");
}

}  // namespace qz
