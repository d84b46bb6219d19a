/*
 * Turns one [Extensions] line into a file association under HKEY_CLASSES_ROOT. The extension key's
 * default value names a type key, which gets the description, a DefaultIcon key and a
 * shell\open\command key. Both top keys then go to the uninstall record. The line is skipped when
 * check box 5 is shown unchecked, and any failed write fails it with message 20.
 */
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



}  // namespace

void CreateAssociation(const RunContext& run, const std::string& line) {
  const Control& box = run.controls.C(kIdCheckBox5);
  if (box.Visible() && !box.Checked()) return run.Skip("left out on the Start-menu page");
  std::vector<std::string> f = ActionFields(line);
  // A four-field line gets icon index "0", so it passes the five-field check below.
  if (f.size() == kAssociationMinFields) f.emplace_back("0");
  if (!run.HasFields(f, kAssociationFieldCount)) return;
  const std::string& extension = f[0];
  const std::string program = run.macros.Expand(f[1]);
  const std::string description = run.macros.Expand(f[2]);
  const std::string iconFile = run.macros.Expand(f[3]);
  const std::string iconIndex = f[4].empty() ? "0" : f[4];

  const std::string extensionKey = Concat({".", extension});
  // For extension "txt": ".txt" gets "txtfile" as its default value.
  const std::string typeKey = Concat({extension, "file"});
  // Without an icon file, the program's first icon is used, e.g. "C:\App\a.exe,0".
  const std::string icon = iconFile.empty() ? Concat({program, ",0"}) : Concat({iconFile, ",", iconIndex});
  IRegistry& registry = run.platform.registry;
  std::string failed;  // the key that could not be written
  // Creates the key when it is missing and writes its default value.
  auto write = [&](const std::string& key, const std::string& text) {
    if (registry.CreateKey(kClasses, key) && registry.WriteValue(kClasses, key, "", StringValue(text))) return true;
    failed = key;
    return false;
  };
  // The writes stop at the first failure, whose key is in failed; keys written before it stay.
  if (!write(extensionKey, typeKey) || !write(typeKey, description) ||
      !write(Concat({typeKey, "\\DefaultIcon"}), icon) ||
      !write(Concat({typeKey, "\\shell\\open\\command"}), Concat({"\"", program, "\" \"%1\""}))) {
    run.Fail(kMessageAssociation, extensionKey,
             run.Cause(Concat({"the key HKEY_CLASSES_ROOT\\", failed, " could not be written"}), registry.LastError()));
    return;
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
