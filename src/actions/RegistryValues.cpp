#include "actions/RegistryValues.h"

#include <optional>

#include "actions/ActionFields.h"
#include "actions/RegistryData.h"
#include "app/ControlIds.h"
#include "install/RunContext.h"

namespace qz {

namespace {

constexpr int kFieldCount = 7;
constexpr int kMessageKey = 17;
constexpr int kMessageValue = 18;
constexpr unsigned kPauseMs = 100;

struct RegistryLine {
  std::string rootText;  // as written: what the records and messages show
  RegistryRoot root;
  std::string key;
  std::string valueName;
  std::string type;
  std::string data;
  bool overwrite;
  bool uninstall;
};

std::optional<RegistryLine> ReadLine(const RunContext& run, const std::string& line) {
  const std::vector<std::string> f = ActionFields(line);
  if (f.size() != kFieldCount) return std::nullopt;
  std::string key = run.macros.Expand(f[1]);
  while (!key.empty() && key.back() == '\\') key.pop_back();
  return RegistryLine{f[0],   RootOf(f[0]),  std::move(key), run.macros.Expand(f[2]), f[3], run.macros.Expand(f[4]),
                      IsYes(f[5]), IsYes(f[6])};
}

// Whether a line of the section keeps what it writes (its uninstall field
// is not "Yes") and names the key: then the key is not recorded for
// removal, since removing it would take that line's values with it.
bool KeptByAnotherLine(const RunContext& run, const std::string& key) {
  for (const std::string& name : run.controls.C(kIdListBox1).Items()) {
    const std::string line = run.macros.Expand(run.config.ReadString("Registry", name, ""));
    const std::vector<std::string> f = ActionFields(line);
    if (f.size() == kFieldCount && !IsYes(f[6]) && ContainsNoCase(line, key)) return true;
  }
  return false;
}

// Creates the missing keys of the path, outermost first, recording those
// that may go at uninstall. False (after message 17) when one cannot be made.
bool CreateKeys(const RunContext& run, const RegistryLine& line) {
  for (std::size_t at = 0;; ++at) {
    at = line.key.find('\\', at);
    const std::string level = line.key.substr(0, at);
    if (!level.empty() && !run.platform.registry.KeyExists(line.root, level)) {
      if (!run.platform.registry.CreateKey(line.root, level)) {
        run.Fail(kMessageKey, Concat({line.rootText, "\\", level}));
        return false;
      }
      if (line.uninstall && !KeptByAnotherLine(run, level))
        run.record.AppendRecordEntry("RegistryKeys", RecordEntry({line.rootText, level}));
    }
    if (at == std::string::npos) return true;
  }
}

}  // namespace

void WriteRegistryLine(const RunContext& run, const std::string& text) {
  const std::optional<RegistryLine> line = ReadLine(run, text);
  if (!line) return;
  IRegistry& registry = run.platform.registry;
  const std::string valueText = Concat({line->rootText, "\\", line->key, "\\: ", line->valueName});
  try {
    if (!CreateKeys(run, *line)) return;
    if (!line->overwrite && registry.ReadValue(line->root, line->key, line->valueName, RegistryView::Own)) return;

    const RegistryData data = EncodeRegistryData(line->type, line->data);
    if (data.status == RegistryData::Invalid ||
        (data.status == RegistryData::Valid && !registry.WriteValue(line->root, line->key, line->valueName, data.value))) {
      run.Fail(kMessageValue, valueText);
      return;
    }
    // Recorded also when the type was unknown and nothing was written.
    if (line->uninstall)
      run.record.AppendRecordEntry("RegistryValues", RecordEntry({line->rootText, line->key, line->valueName}));
  } catch (const Error&) {
    // The uninstall record refused an entry.
    run.Fail(kMessageValue, valueText);
    return;
  }
  run.Pause(kPauseMs);
}

}  // namespace qz
