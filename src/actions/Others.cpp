#include "actions/Others.h"

#include "run/ActionFields.h"
#include "actions/ActionSections.h"
#include "run/RunContext.h"
#include "package/PathText.h"

namespace qz {

namespace {

constexpr std::size_t kFieldCount = kOtherFieldCount;
constexpr unsigned kPauseMs = 100;
constexpr const char* kFileNotFound = "File not found:<#>%s";

struct OtherLine {
  std::string path;
  bool keep;  // fonts, libraries and type libraries stay out of the record
};

// Each kind returns the [Messages] key of its failure, 0 when none is shown.
constexpr int kNoMessage = 0;

int AddFont(const RunContext& run, const OtherLine& line) {
  run.SetStatus(7);
  if (!run.platform.registration.AddFont(line.path)) return 21;
  run.platform.registration.BroadcastFontChange();
  if (!line.keep) run.record.AppendRecordEntry("Fonts", line.path);
  return kNoMessage;
}

int RegisterServer(const RunContext& run, const OtherLine& line) {
  run.SetStatus(8);
  switch (run.platform.registration.RegisterServer(line.path)) {
    case ServerCall::NotLoaded: return kNoMessage;
    case ServerCall::NoEntry:
    case ServerCall::Failed: return 22;
    case ServerCall::Succeeded: break;
  }
  if (!line.keep) run.record.AppendRecordEntry("ActiveX", line.path);
  return kNoMessage;
}

int RegisterTypeLibrary(const RunContext& run, const OtherLine& line) {
  run.SetStatus(9);
  const std::size_t slash = line.path.rfind('\\');
  const std::string helpFolder = slash == std::string::npos ? std::string() : line.path.substr(0, slash);
  switch (run.platform.registration.RegisterTypeLibrary(line.path, helpFolder)) {
    case TypeLibraryResult::NotLoaded: return kNoMessage;
    case TypeLibraryResult::Failed: return 23;
    case TypeLibraryResult::Registered: break;
  }
  if (!line.keep) run.record.AppendRecordEntry("TypeLibrary", line.path);
  return kNoMessage;
}

// Handed to the Display control panel, which installs it in a process of
// its own; not waited for.
int InstallScreenSaver(const RunContext& run, const OtherLine& line) {
  run.platform.shell.Execute(run.Owner(), "open", "rundll32.exe", Concat({"desk.cpl,InstallScreenSaver ", line.path}), "",
                             show_window::kNormal);
  run.record.AppendRecordEntry("ScreenSaver", line.path);
  return kNoMessage;
}

// Failures are passed over silently, and end the steps.
int SetWallpaper(const RunContext& run, const OtherLine& line) {
  IRegistry& registry = run.platform.registry;
  const RegistryRoot user = RegistryRoot::CurrentUser;
  const char* desktop = "Control Panel\\Desktop";
  if (registry.CreateKey(user, desktop) && registry.WriteValue(user, desktop, "Wallpaper", StringValue(line.path)) &&
      registry.WriteValue(user, desktop, "TileWallpaper", StringValue("0")) &&
      run.platform.registration.ReloadWallpaper())
    run.record.AppendRecordEntry("Wallpaper", line.path);
  return kNoMessage;
}

struct Kind {
  const char* name;
  int (*apply)(const RunContext&, const OtherLine&);
  int failureMessage;  // also when the uninstall record refuses the entry
};
constexpr Kind kKinds[] = {
    {"Font", AddFont, 21},
    {"DLL/ActiveX", RegisterServer, 22},
    {"Type Library", RegisterTypeLibrary, 23},
    {"ScreenSaver", InstallScreenSaver, kNoMessage},
    {"Wallpaper", SetWallpaper, kNoMessage},
};

}  // namespace

void ApplyOtherLine(const RunContext& run, const std::string& text) {
  const std::vector<std::string> f = ActionFields(text);
  if (!run.HasFields(f, kFieldCount)) return;
  const std::string kind = Trim(f[0]);
  const OtherLine line{run.macros.Expand(f[1]), IsYes(f[2])};

  if (!run.platform.files.FileExists(line.path)) {
    run.FailWithText(FormatMessage(kFileNotFound, line.path));
    return;
  }
  for (const Kind& k : kKinds) {
    if (kind != k.name) continue;
    int message = kNoMessage;
    try {
      message = k.apply(run, line);
    } catch (const Error&) {
      message = k.failureMessage;
    }
    if (message != kNoMessage) run.Fail(message, line.path);
    break;
  }
  run.Pause(kPauseMs);
}

}  // namespace qz
