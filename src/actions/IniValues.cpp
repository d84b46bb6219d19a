#include "actions/IniValues.h"

#include "run/ActionFields.h"
#include "actions/ActionSections.h"
#include "run/RunContext.h"

namespace qz {

namespace {
constexpr std::size_t kFieldCount = kIniFieldCount;
constexpr int kMessageIni = 19;
constexpr unsigned kPauseMs = 100;
}  // namespace

void WriteIniLine(const RunContext& run, const std::string& line) {
  const std::vector<std::string> f = ActionFields(line);
  if (!run.HasFields(f, kFieldCount)) return;
  const std::string path = run.macros.Expand(f[0]);
  const std::string section = run.macros.Expand(f[1]);
  const std::string key = run.macros.Expand(f[2]);
  const std::string value = run.macros.Expand(f[3]);
  const bool overwrite = IsYes(f[4]), uninstall = IsYes(f[5]);

  IniFile file(run.platform.profile, path);
  bool recording = true;  // which write failed: the record's or the line's
  try {
    // A file that this line brings into being may go at uninstall; it is
    // recorded before the write, and stays recorded if the write fails.
    if (uninstall && !run.platform.files.FileExists(path)) run.record.AppendRecordEntry("Files", path);
    if (!overwrite && file.ValueExists(section, key, run.platform.system))
      return run.Skip("the value exists and is not overwritten");
    recording = false;
    file.WriteString(section, key, value);
    recording = true;
    if (uninstall) run.record.AppendRecordEntry("INIValues", RecordEntry({path, section, key}));
  } catch (const Error&) {
    run.Fail(kMessageIni, Concat({path, "<#>", key}),
             recording ? run.RecordCause()
                       : run.Cause("the value could not be written", run.platform.profile.LastError()));
  }
  run.Pause(kPauseMs);
}

}  // namespace qz
