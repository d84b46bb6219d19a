#include "actions/Commands.h"

#include "run/ActionFields.h"
#include "actions/ActionSections.h"
#include "run/Launch.h"
#include "run/UninstallRecord.h"
#include "platform/NumberText.h"
#include "package/PathText.h"
#include "package/TextMacros.h"
#include "platform/Platform.h"
#include "sysinfo/SystemInfo.h"

namespace qz {

namespace {

// Fields of [Commands] and [Variables] lines: six, the last optional. A
// shorter line is no valid line and does nothing.
constexpr std::size_t kFieldCount = kCommandFieldCount;

bool CompleteFields(std::vector<std::string>& fields) {
  if (fields.size() == kFieldCount - 1) fields.emplace_back();
  return fields.size() >= kFieldCount;
}

// Whether the line's platform field lets it run on this system.
bool RunsHere(Platform& platform, const std::string& field) {
  const std::string wanted = Trim(field);
  if (wanted != "x86" && wanted != "x64") return true;
  bool wow64 = false;
  try {
    wow64 = TOSInfo::IsWow64(platform.processes);
  } catch (const Error&) {
    // IsWow64Process failing for our own process says nothing of the
    // system; take it as 32-bit Windows, as a Windows without the function
    // is, so that the line meant for it still runs and the other stays out.
  }
  return wow64 == (wanted == "x64");
}

}  // namespace

void RunCommandLine(Platform& platform, TextMacros& macros, CommandStage stage, const std::string& line,
                    UninstallRecord* record) {
  ILog& log = platform.log;
  std::vector<std::string> f = ActionFields(line);
  if (!CompleteFields(f)) {
    log.Write({"[Commands] ", line, " -> passed over: ", DecimalText(static_cast<std::int32_t>(f.size())),
               " fields, 5 needed"});
    return;
  }
  const std::string command = macros.Expand(f[0]);
  const std::string parameters = macros.Expand(f[1]);
  const std::string& stageName = f[3];
  if (!RunsHere(platform, f[5])) {
    log.Write({"[Commands] ", line, " -> passed over: not for this Windows (", f[5], ")"});
    return;
  }

  const char* recordSection = nullptr;
  if (stage == CommandStage::Startup) {
    if (stageName != "Before Installation") return;
  } else if (stageName == "Before Uninstallation") {
    recordSection = "ExecBeforeUninstall";
  } else if (stageName == "After Uninstallation") {
    recordSection = "ExecAfterUninstall";
  } else if (stageName != "After Installation") {
    return;
  }
  if (recordSection) {
    if (record) record->AppendRecordEntry(recordSection, RecordEntry({command, parameters, f[2], f[4]}));
    log.Write({"[Commands] ", line, " -> recorded for the uninstallation"});
  } else if (RunCommand(platform.process, platform.files, platform.shell, command, parameters, WindowStateOf(f[2]),
                        IsYes(f[4]))) {
    log.Write({"[Commands] ", line, " -> done"});
  } else {
    const std::string error = platform.process.LastErrorText();
    log.Write({"[Commands] ", line, " -> FAILED: ", command, " could not be started: ", error});
  }
  platform.pump.ProcessMessages();
}

void DefineVariable(Platform& platform, TextMacros& macros, const std::string& line,
                    std::vector<std::string>& userVariables) {
  std::vector<std::string> f = ActionFields(line);
  if (!CompleteFields(f)) return;
  std::string value = macros.Expand(f[5]);
  const std::optional<RegistryValue> stored =
      platform.registry.ReadValue(RootOf(f[1]), macros.Expand(f[2]), macros.Expand(f[3]), RegistryView::Own);
  if (stored) {
    if (f[4] == "STRING") {
      if (const std::optional<std::string> text = AsString(*stored)) value = *text;
    } else if (const std::optional<std::uint32_t> number = AsDword(*stored)) {
      value = DecimalText(static_cast<std::int32_t>(*number));
    }
  }
  userVariables.push_back(Concat({f[0], "?", value}));
}

}  // namespace qz
