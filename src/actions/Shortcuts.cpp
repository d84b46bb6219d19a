#include "actions/Shortcuts.h"

#include "run/ActionFields.h"
#include "actions/ActionSections.h"
#include "model/ControlIds.h"
#include "run/PathHelpers.h"
#include "run/RunContext.h"
#include "platform/NumberText.h"
#include "package/PathText.h"

namespace qz {

namespace {

constexpr std::size_t kFieldCount = kShortcutFieldCount;
constexpr int kMessageFolder = 13;
constexpr int kMessageShortcut = 16;
constexpr unsigned kPauseMs = 200;

// Lines aimed at places that the user chose to leave out on the Start-menu
// folder page, judged on the raw line.
bool LeftOutByUser(const RunContext& run, const std::string& line) {
  auto box = [&](int id) -> Control& { return run.controls.C(id); };
  if (line.find("<ProgramGroup>") != std::string::npos && box(kIdCheckBox2).Checked()) return true;
  // Without its "<", the test covers <CommonDesktop> as well.
  if (line.find("Desktop>") != std::string::npos && box(kIdCheckBox3).Visible() && !box(kIdCheckBox3).Checked())
    return true;
  if (line.find("<QuickLaunch>") != std::string::npos && box(kIdCheckBox4).Visible() &&
      !box(kIdCheckBox4).Checked())
    return true;
  return false;
}

// The part of a path that names no folder to create: a drive ("C:"), or
// the server and share of a network path ("\\server\share").
std::size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return 2;
  if (path.rfind("\\\\", 0) == 0) {
    const std::size_t server = path.find('\\', 2);
    if (server == std::string::npos) return path.size();
    const std::size_t share = path.find('\\', server + 1);
    return share == std::string::npos ? path.size() : share;
  }
  return 0;
}

// Creates each missing folder on the way to the file, outermost first, and
// records it. False (after message 13) when one cannot be created.
bool CreateFoldersFor(const RunContext& run, const std::string& file) {
  const std::size_t root = RootLength(file);
  for (std::size_t at = file.find('\\', root); at != std::string::npos; at = file.find('\\', at + 1)) {
    const std::string folder = file.substr(0, at);
    if (folder.size() <= root || folder.back() == '\\' || run.platform.files.DirectoryExists(folder)) continue;
    if (!run.platform.files.CreateDirectory(folder)) {
      run.Fail(kMessageFolder, folder,
               run.Cause(Concat({"the folder ", folder, " could not be created"}), run.platform.files.LastError()));
      return false;
    }
    run.record.AppendRecordEntry("Folders", folder);
  }
  return true;
}

}  // namespace

void CreateShortcut(const RunContext& run, const std::string& line) {
  if (LeftOutByUser(run, line)) return run.Skip("left out on the Start-menu page");
  const std::vector<std::string> fields = ActionFields(line);
  if (!run.HasFields(fields, kFieldCount)) return;

  const std::string linkPath = run.macros.Expand(fields[0]);
  ShellLink link;
  link.target = run.macros.Expand(fields[1]);
  link.description = run.macros.Expand(fields[2]);
  link.arguments = run.macros.Expand(fields[3]);
  link.workingFolder = run.macros.Expand(fields[4]);
  link.iconFile = run.macros.Expand(fields[5]);
  link.iconIndex = ParseInt32(fields[6]).value_or(0);
  link.showCommand = WindowStateOf(fields[7]);
  // With no working folder given, a program starts in its own folder.
  if (link.workingFolder.empty() && run.platform.files.FileExists(link.target))
    link.workingFolder = ExtractFileDir(link.target);

  run.SetFileLine(ShortenDisplayPath(linkPath));
  try {
    if (!CreateFoldersFor(run, linkPath)) return;
    const ShellLinkResult saved = run.platform.links.Save(linkPath, link);
    if (saved != ShellLinkResult::Saved) {
      run.Fail(kMessageShortcut, linkPath,
               run.Cause(saved == ShellLinkResult::NoLinkObject ? "the shell's link object could not be made"
                                                                : "the shortcut could not be saved",
                         run.platform.links.LastError()));
      return;
    }
    run.record.AppendRecordEntry("Files", linkPath);
  } catch (const Error&) {
    run.Fail(kMessageShortcut, linkPath, run.RecordCause());
    return;
  }
  run.Pause(kPauseMs);
}

}  // namespace qz
