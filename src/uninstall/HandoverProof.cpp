/*
 * Checks whether a process asked to act as the copy or the helper was really started by the
 * original. The checks run one at a time: the inherited handle, the process it names, that
 * process's program and elevation, then the role. The first check that fails returns its reason as
 * text, and an empty string means the process is accepted.
 */
#include "uninstall/HandoverProof.h"

#include "platform/NumberText.h"
#include "package/PathText.h"
#include "undo/PathSafety.h"

namespace qz {

namespace {

std::string Number(std::uint32_t value) { return DecimalText(static_cast<std::int32_t>(value)); }

}  // namespace

std::string HandOverRefusal(UninstallServices& s, const UninstallCommand& c) {
  if (c.originalHandle == 0) return "no handle of the original process was inherited";
  const std::optional<ProcessIdentity> original = s.proof.IdentifyProcessHandle(c.originalHandle);
  if (!original) return "handle " + Number(c.originalHandle) + " is not a process handle of this process";
  if (original->id != c.originalId)
    return "the handle names process " + Number(original->id) + ", not process " + Number(c.originalId);
  // Both paths go through CanonicalPath so that two spellings of the same file compare equal; an
  // empty image is refused before any comparison.
  if (original->image.empty() ||
      CanonicalPath(s.files, s.system, original->image) != CanonicalPath(s.files, s.system, c.original))
    return "process " + Number(original->id) + " runs " + original->image + ", not " + c.original;
  // This only refuses an elevated process with an unelevated original; an elevated original with
  // an unelevated process passes.
  if (s.proof.Elevated() && !original->elevated)
    return "process " + Number(original->id) + " is not elevated, this process is";
  // The copy must be the original's direct child. The helper is started by the copy, so for it
  // only its own program's file name is checked, compared case-blind through UpperCase.
  if (c.role == UninstallCommand::Role::Copy) {
    const std::uint32_t parent = s.proof.ParentProcessId();
    if (parent != original->id)
      return "this process was started by process " + Number(parent) + ", not by " + Number(original->id);
  } else if (s.system.UpperCase(ExtractFileName(s.process.ProgramPath())) != s.system.UpperCase(kUninstallerCopyName)) {
    return "the helper runs from " + s.process.ProgramPath() + ", not from the uninstaller's copy";
  }
  return {};
}

}  // namespace qz
