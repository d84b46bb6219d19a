/*
 * Adds the uninstaller to a project's payload when [Setup] Uninstall reads as true and no payload
 * line already installs to kUninstallerDestination. AddUninstaller appends a [Files] line numbered
 * FilesCount to setup.ini, records a matching PayloadLine and raises the file count. FilesCount
 * and FilesSize are raised in setup.ini only where the author wrote them.
 */
#include "Uninstaller.h"

#include <string>

#include "PackError.h"
#include "TextUtil.h"
#include "package/FieldList.h"
#include "platform/NumberText.h"

namespace qzpack {

namespace fs = std::filesystem;

namespace {

// The setup program's reading of a boolean: any integer but 0 is true.
bool SetupFlag(const IniDocument& ini, const char* key) {
  // A missing key, or a value that is not an integer such as "yes", reads as false.
  const auto value = ini.Get("Setup", key);
  return value && qz::ParseInt32(*value).value_or(0) != 0;
}

// Destinations are compared after trimming blanks and without regard to case.
bool ShipsItsOwn(const Project& project) {
  for (const PayloadLine& line : project.payload)
    if (EqualsNoCase(TrimBlanks(line.destination), kUninstallerDestination)) return true;
  return false;
}

// A [Setup] number the author wrote, raised by `more`.
void Raise(IniDocument& ini, const char* key, std::uintmax_t more) {
  const auto index = ini.FindKey("Setup", key);
  // Raise is called only for keys the author gave, so index holds a value. A value that does not
  // parse counts as 0 before `more` is added.
  const std::uintmax_t value = static_cast<std::uintmax_t>(qz::ParseInt32(ini.LineAt(*index).value).value_or(0));
  ini.SetValue(*index, std::to_string(value + more));
}

}  // namespace

bool AddUninstaller(Project& project, const fs::path& uninstaller) {
  IniDocument& ini = project.setupIni;
  if (!SetupFlag(ini, "Uninstall") || ShipsItsOwn(project)) return false;
  std::error_code error;
  if (!fs::is_regular_file(uninstaller, error)) {
    throw PackError("[Setup] Uninstall=1 needs the uninstaller, but \"" + uninstaller.string() +
                    "\" does not exist; build it (scripts/build) or name it with --uninstaller");
  }
  // The new line takes the number FilesCount; e.g. with FilesCount 3 it is [Files] 3, and the
  // count becomes 4. An existing line under that number stops the build.
  const std::string key = std::to_string(project.filesCount);
  if (ini.FindKey("Files", key)) {
    throw PackError("[Files] " + key + " lies beyond FilesCount, where qzpack adds the uninstaller's line; remove it "
                    "or raise FilesCount");
  }
  // Mode Overwrite and remove Yes: the uninstaller replaces any copy already there and is deleted
  // at uninstall.
  ini.AddKey("Files", key, std::string(kUninstallerDestination) + "?Uninstall.exe?Overwrite?Yes");

  PayloadLine line;
  line.key = project.filesCount;
  // The index is looked up again because only AddKey decides where the new line goes.
  line.lineIndex = *ini.FindKey("Files", key);
  line.destination = kUninstallerDestination;
  line.cabinetName = "Uninstall.exe";
  line.source = uninstaller;
  line.sourceSize = fs::file_size(uninstaller);
  project.payload.push_back(line);
  ++project.filesCount;
  // Keys the author left out are not added here.
  if (project.filesCountGiven) Raise(ini, "FilesCount", 1);
  if (project.filesSizeGiven) Raise(ini, "FilesSize", line.sourceSize);
  return true;
}

}  // namespace qzpack
