#include "actions/RegistryValues.h"

#include "run/ActionFields.h"
#include "actions/ActionSections.h"
#include "actions/RegistryData.h"
#include "model/ControlIds.h"
#include "run/RunContext.h"
#include "package/SetupSections.h"
#include "platform/NumberText.h"

namespace qz {

namespace {

constexpr std::size_t kFieldCount = kRegistryFieldCount;
constexpr int kMessageKey = 17;
constexpr int kMessageValue = 18;
constexpr unsigned kPauseMs = 100;

struct RegistryLine {
  std::string rootText;  // as written: what the records and messages show
  RegistryRoot root{};
  std::string key;
  std::string valueName;
  std::string type;
  std::string data;
  bool overwrite = false;
  bool uninstall = false;
};

// False when the line does not have every field.
bool ReadLine(const RunContext& run, const std::string& text, RegistryLine& line) {
  const std::vector<std::string> f = ActionFields(text);
  if (!run.HasFields(f, kFieldCount)) return false;
  line.rootText = f[0];
  line.root = RootOf(f[0]);
  line.key = run.macros.Expand(f[1]);
  while (!line.key.empty() && line.key.back() == '\\') line.key.pop_back();
  line.valueName = run.macros.Expand(f[2]);
  line.type = f[3];
  line.data = run.macros.Expand(f[4]);
  line.overwrite = IsYes(f[5]);
  line.uninstall = IsYes(f[6]);
  return true;
}

// Whether a line of the section keeps what it writes (its uninstall field
// is not "Yes") and names the key: then the key is not recorded for
// removal, since removing it would take that line's values with it.
bool KeptByAnotherLine(const RunContext& run, const std::string& key) {
  for (const std::string& name : run.controls.C(kIdListBox1).Items()) {
    const std::string line = run.macros.Expand(run.config.ReadString(setup_section::kRegistry, name, ""));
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
        const std::string shown = Concat({line.rootText, "\\", level});
        run.Fail(kMessageKey, shown,
                 run.Cause(Concat({"the key ", shown, " could not be created"}), run.platform.registry.LastError()));
        return false;
      }
      if (line.uninstall && !KeptByAnotherLine(run, level))
        run.record.AppendRecordEntry("RegistryKeys", RecordEntry({line.rootText, level}));
    }
    if (at == std::string::npos) return true;
  }
}

// Why the data cannot be written as the line's type, in plain words.
std::string InvalidData(const RegistryLine& line) {
  if (line.type == "REG_DWORD" || line.type == "DWORD")
    return Concat({"the data ", line.data, " is no number for REG_DWORD"});
  return Concat({"the data ", line.data, " is no list of hexadecimal byte pairs for REG_BINARY (at most ",
                 DecimalText(static_cast<std::int32_t>(kMaxBinaryBytes)), " bytes)"});
}

}  // namespace

void WriteRegistryLine(const RunContext& run, const std::string& text) {
  RegistryLine line;
  if (!ReadLine(run, text, line)) return;
  IRegistry& registry = run.platform.registry;
  const std::string valueText = Concat({line.rootText, "\\", line.key, "\\: ", line.valueName});
  try {
    if (!CreateKeys(run, line)) return;
    if (!line.overwrite && registry.ReadValue(line.root, line.key, line.valueName, RegistryView::Own))
      return run.Skip("the value exists and is not overwritten");

    const RegistryData data = EncodeRegistryData(line.type, line.data);
    if (data.status == RegistryData::Invalid) {
      run.Fail(kMessageValue, valueText, InvalidData(line));
      return;
    }
    if (data.status == RegistryData::Valid && !registry.WriteValue(line.root, line.key, line.valueName, data.value)) {
      run.Fail(kMessageValue, valueText,
               run.Cause("the value could not be written", registry.LastError()));
      return;
    }
    if (data.status == RegistryData::UnknownType) run.PassOver(Concat({"type \"", line.type, "\" unknown"}));
    // Recorded also when the type was unknown and nothing was written.
    if (line.uninstall)
      run.record.AppendRecordEntry("RegistryValues", RecordEntry({line.rootText, line.key, line.valueName}));
  } catch (const Error&) {
    run.Fail(kMessageValue, valueText, run.RecordCause());
    return;
  }
  run.Pause(kPauseMs);
}

}  // namespace qz
