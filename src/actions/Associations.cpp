#include "actions/Associations.h"

#include "run/ActionFields.h"
#include "actions/ActionSections.h"
#include "model/ControlIds.h"
#include "run/RunContext.h"

namespace qz {

namespace {

constexpr int kMessageAssociation = 20;
constexpr unsigned kPauseMs = 100;
constexpr RegistryRoot kClasses = RegistryRoot::ClassesRoot;

struct DefaultValue {
  std::string key;
  std::string text;
};

}  // namespace

void CreateAssociation(const RunContext& run, const std::string& line) {
  const Control& box = run.controls.C(kIdCheckBox5);
  if (box.Visible() && !box.Checked()) return run.Skip("left out on the Start-menu page");
  std::vector<std::string> f = ActionFields(line);
  if (f.size() == kAssociationMinFields) f.emplace_back("0");
  if (!run.HasFields(f, kAssociationFieldCount)) return;
  const std::string& extension = f[0];
  const std::string program = run.macros.Expand(f[1]);
  const std::string description = run.macros.Expand(f[2]);
  const std::string iconFile = run.macros.Expand(f[3]);
  const std::string iconIndex = f[4].empty() ? "0" : f[4];

  const std::string extensionKey = Concat({".", extension});
  const std::string typeKey = Concat({extension, "file"});
  const std::string icon = iconFile.empty() ? Concat({program, ",0"}) : Concat({iconFile, ",", iconIndex});
  IRegistry& registry = run.platform.registry;
  const DefaultValue values[] = {
      {extensionKey, typeKey},
      {typeKey, description},
      {Concat({typeKey, "\\DefaultIcon"}), icon},
      {Concat({typeKey, "\\shell\\open\\command"}), Concat({"\"", program, "\" \"%1\""})},
  };
  // Each key is created when missing and its default value written.
  for (const DefaultValue& v : values) {
    if (!registry.CreateKey(kClasses, v.key) || !registry.WriteValue(kClasses, v.key, "", StringValue(v.text))) {
      run.Fail(kMessageAssociation, extensionKey,
               run.Cause(Concat({"the key HKEY_CLASSES_ROOT\\", v.key, " could not be written"}), registry.LastError()));
      return;
    }
  }
  try {
    run.record.AppendRecordEntry("RegistryKeys", RecordEntry({"HKEY_CLASSES_ROOT", extensionKey}));
    run.record.AppendRecordEntry("RegistryKeys", RecordEntry({"HKEY_CLASSES_ROOT", typeKey}));
  } catch (const Error&) {
    run.Fail(kMessageAssociation, extensionKey, run.RecordCause());
    return;
  }
  run.Pause(kPauseMs);
}

}  // namespace qz
