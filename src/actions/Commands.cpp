#include "actions/Commands.h"

#include "run/ActionFields.h"
#include "actions/ActionSections.h"
#include "run/Launch.h"
#include "run/RunContext.h"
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

// "N fields, 5 needed": why a line too short was passed over.
std::string TooFewFields(const std::vector<std::string>& fields) {
  return Concat({DecimalText(static_cast<std::int32_t>(fields.size())), " fields, ",
                 DecimalText(static_cast<std::int32_t>(kFieldCount - 1)), " needed"});
}

bool KnownStage(const std::string& stage) {
  return stage == "Before Installation" || stage == "After Installation" || stage == "Before Uninstallation" ||
         stage == "After Uninstallation";
}

}  // namespace

bool RunCommandLine(Platform& platform, TextMacros& macros, CommandStage stage, const std::string& line,
                    UninstallRecord* record) {
  ILog& log = platform.log;
  auto logged = [&](std::string_view result, std::string_view why, bool asItSays) {
    log.Write({"[Commands] ", line, " -> ", result, why});
    return asItSays;
  };
  std::vector<std::string> f = ActionFields(line);
  // Start-up leaves the faults of a line to the install run, which reads
  // every line.
  if (!CompleteFields(f)) return stage == CommandStage::Startup || logged("passed over: ", TooFewFields(f), false);
  const std::string& stageName = f[3];
  if (stage == CommandStage::Startup && stageName != "Before Installation") return true;
  if (!KnownStage(stageName)) return logged("passed over: ", Concat({"stage \"", stageName, "\" unknown"}), false);
  if (stage == CommandStage::InstallRun && stageName == "Before Installation") return true;  // ran at start-up
  const std::string command = macros.Expand(f[0]);
  const std::string parameters = macros.Expand(f[1]);
  if (!RunsHere(platform, f[5])) return logged("skipped: ", Concat({"not for this Windows (", f[5], ")"}), true);

  bool asItSays = true;
  if (stageName == "Before Uninstallation" || stageName == "After Uninstallation") {
    const char* section = stageName == "Before Uninstallation" ? "ExecBeforeUninstall" : "ExecAfterUninstall";
    if (record) record->AppendRecordEntry(section, RecordEntry({command, parameters, f[2], f[4]}));
    logged("recorded for the uninstallation", "", true);
  } else if (RunCommand(platform.process, platform.files, platform.shell, command, parameters, WindowStateOf(f[2]),
                        IsYes(f[4]))) {
    logged("done", "", true);
  } else {
    // Waited for, it was started as a process; else the shell opened it.
    const std::uint32_t code = IsYes(f[4]) ? platform.process.LastError() : platform.shell.LastError();
    asItSays = logged("FAILED: ", Concat({command, " could not be started: ", SystemCause(platform.process, code)}),
                      false);
  }
  platform.pump.ProcessMessages();
  return asItSays;
}

bool DefineVariable(Platform& platform, TextMacros& macros, const std::string& line,
                    std::vector<std::string>& userVariables) {
  std::vector<std::string> f = ActionFields(line);
  if (!CompleteFields(f)) {
    platform.log.Write({"[Variables] ", line, " -> passed over: ", TooFewFields(f)});
    return false;
  }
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
  return true;
}

}  // namespace qz
