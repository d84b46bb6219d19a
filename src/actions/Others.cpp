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
// A kind without a message of its own fails without a box.
constexpr int kNoMessage = 0;

struct OtherLine {
  std::string path;
  bool keep;  // fonts, libraries and type libraries stay out of the record
};

// Each kind carries out its line and reports a failure itself.
void AddFont(const RunContext& run, const OtherLine& line) {
  run.SetStatus(7);
  if (!run.platform.registration.AddFont(line.path))
    return run.Fail(21, line.path, run.Cause("the system did not add the font", run.platform.registration.LastError()));
  run.platform.registration.BroadcastFontChange();
  if (!line.keep) run.record.AppendRecordEntry("Fonts", line.path);
}

void RegisterServer(const RunContext& run, const OtherLine& line) {
  run.SetStatus(8);
  IRegistration& registration = run.platform.registration;
  switch (registration.RegisterServer(line.path)) {
    // No box for a library that does not load, as it never had one; the
    // run counts it all the same.
    case ServerCall::NotLoaded:
      return run.FailQuietly(run.Cause("the library could not be loaded", registration.LastError()));
    case ServerCall::NoEntry: return run.Fail(22, line.path, "the library has no DllRegisterServer");
    case ServerCall::Failed:
      return run.Fail(22, line.path, run.Cause("DllRegisterServer failed", registration.LastError()));
    case ServerCall::Succeeded: break;
  }
  if (!line.keep) run.record.AppendRecordEntry("ActiveX", line.path);
}

void RegisterTypeLibrary(const RunContext& run, const OtherLine& line) {
  run.SetStatus(9);
  IRegistration& registration = run.platform.registration;
  const std::size_t slash = line.path.rfind('\\');
  const std::string helpFolder = slash == std::string::npos ? std::string() : line.path.substr(0, slash);
  switch (registration.RegisterTypeLibrary(line.path, helpFolder)) {
    case TypeLibraryResult::NotLoaded:
      return run.FailQuietly(run.Cause("the file could not be loaded as a type library", registration.LastError()));
    case TypeLibraryResult::Failed:
      return run.Fail(23, line.path, run.Cause("the type library could not be registered", registration.LastError()));
    case TypeLibraryResult::Registered: break;
  }
  if (!line.keep) run.record.AppendRecordEntry("TypeLibrary", line.path);
}

// Handed to the Display control panel, which installs it in a process of
// its own; not waited for.
void InstallScreenSaver(const RunContext& run, const OtherLine& line) {
  if (!run.platform.shell.Execute(run.Owner(), "open", "rundll32.exe",
                                  Concat({"desk.cpl,InstallScreenSaver ", line.path}), "", show_window::kNormal))
    return run.FailQuietly(run.Cause("the Display control panel could not be started", run.platform.shell.LastError()));
  run.record.AppendRecordEntry("ScreenSaver", line.path);
}

// No box for a failure; the steps after it are not carried out.
void SetWallpaper(const RunContext& run, const OtherLine& line) {
  IRegistry& registry = run.platform.registry;
  const RegistryRoot user = RegistryRoot::CurrentUser;
  const char* desktop = "Control Panel\\Desktop";
  if (!registry.CreateKey(user, desktop) || !registry.WriteValue(user, desktop, "Wallpaper", StringValue(line.path)) ||
      !registry.WriteValue(user, desktop, "TileWallpaper", StringValue("0")))
    return run.FailQuietly(run.Cause("the wallpaper could not be written to HKEY_CURRENT_USER\\Control Panel\\Desktop",
                                     registry.LastError()));
  if (!run.platform.registration.ReloadWallpaper())
    return run.FailQuietly("the system did not take the wallpaper");
  run.record.AppendRecordEntry("Wallpaper", line.path);
}

struct Kind {
  const char* name;
  void (*apply)(const RunContext&, const OtherLine&);
  int failureMessage;  // shown when the uninstall record refuses the entry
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
    run.FailWithText(FormatMessage(kFileNotFound, line.path), "the file does not exist");
    return;
  }
  const Kind* found = nullptr;
  for (const Kind& k : kKinds)
    if (kind == k.name) found = &k;
  if (!found) {
    run.PassOver(Concat({"kind \"", kind, "\" unknown"}));
  } else {
    try {
      found->apply(run, line);
    } catch (const Error&) {
      if (found->failureMessage != kNoMessage)
        run.Fail(found->failureMessage, line.path, run.RecordCause());
      else
        run.FailQuietly(run.RecordCause());
    }
  }
  run.Pause(kPauseMs);
}

}  // namespace qz
