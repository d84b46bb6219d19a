/*
 * Prints, from a parsed setup.ini, an account of what the setup program would do: the wizard pages
 * it shows, where it installs, whether it leaves an uninstaller, and one line per entry of each
 * action section. Each entry of kActions pairs an action section's accepted field counts with a
 * function that turns the split fields into text. DescribeLines checks the count, pads the fields,
 * and prints either that text or the reason the line is passed over. [Setup] values are read
 * through Flag and Text, where a missing key counts as off or empty.
 */
#include "PackageDescription.h"

#include <string>
#include <vector>

#include "run/ActionFields.h"
#include "platform/NumberText.h"

namespace qzpack {

namespace {

using Fields = std::vector<std::string>;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A [Setup] flag as the setup program reads it: a number, 0 is off.
bool Flag(const IniDocument& ini, const char* key, bool fallback = false) {
  // A missing or non-numeric value counts as the fallback, so an absent flag is off by default.
  // Any non-zero number, negative ones too, means on.
  return qz::ParseInt32(ini.Get("Setup", key).value_or("")).value_or(fallback ? 1 : 0) != 0;
}
std::string Text(const IniDocument& ini, const char* key) { return ini.Get("Setup", key).value_or(""); }

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text.empty() ? "none" : text;
}

// The registry root that the setup program opens for a root field: the four
// names exactly, anything else the current user's.
std::string Root(const std::string& field) {
  // The comparison is exact and case-sensitive, so "hkey_local_machine" is reported as the current
  // user's root.
  for (const char* name : {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"})
    if (field == name) return field;
  return "HKEY_CURRENT_USER (" + Quoted(field) + " is no root name)";
}

std::string WindowState(const std::string& field) {
  // Anything but these three exact words, an empty field included, is shown as Normal.
  for (const char* state : {"Maximize", "Minimize", "Hide"})
    if (field == state) return field;
  return "Normal";
}

bool OneOf(const std::string& field, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (field == name) return true;
  return false;
}

// What one line of a section does; empty when the setup program passes it
// over, `why` then says why.
struct Action {
  const char* section;
  const char* kind;
  std::vector<std::size_t> fieldCounts;  // accepted field counts; a shorter line gets empty fields up to the last
  // Receives the fields already padded to the largest accepted count. Returning empty text with
  // why set marks the line as passed over.
  std::string (*describe)(Fields& f, std::string& why);
};

std::string Shortcut(Fields& f, std::string&) {
  // Fields 3 to 5 are optional parts. The icon index in field 6 reads as 0 when it is no number.
  std::string text = f[0] + " -> " + f[1];
  if (!f[3].empty()) text += " " + f[3];
  if (!f[4].empty()) text += ", in " + f[4];
  if (!f[5].empty()) text += ", icon " + f[5] + "," + std::to_string(qz::ParseInt32(f[6]).value_or(0));
  text += ", window " + WindowState(f[7]);
  // The wizard's boxes decide on links in these folders.
  std::string line;
  // The fields are joined so that a folder token in any field counts. The "Desktop>" test matches
  // any token that ends that way.
  for (const std::string& field : f) line += field;
  if (line.find("<ProgramGroup>") != std::string::npos) text += "; not made when the user ticks \"Don't create a Start Menu folder\"";
  if (line.find("Desktop>") != std::string::npos) text += "; only when the desktop box stays ticked";
  if (line.find("<QuickLaunch>") != std::string::npos) text += "; only when the Quick Launch box stays ticked";
  return text;
}

std::string RegistryValue(Fields& f, std::string&) {
  // With a type outside the list, only the key is described and the value fields are not shown.
  if (!OneOf(f[3], {"REG_SZ", "STRING", "REG_EXPAND_SZ", "REG_DWORD", "DWORD", "REG_BINARY", "BINARY"})) {
    return Root(f[0]) + "\\" + f[1] + ": the key only; no value is written, the type " + Quoted(f[3]) +
           " is none of REG_SZ, STRING, REG_EXPAND_SZ, REG_DWORD, DWORD, REG_BINARY, BINARY";
  }
  // An empty value name means the key's default value. IsYes on fields 5 and 6 decides overwriting
  // and removal at uninstall.
  return Root(f[0]) + "\\" + f[1] + ": " + (f[2].empty() ? "(default)" : Quoted(f[2])) + " " + f[3] + " " +
         Quoted(f[4]) + (qz::IsYes(f[5]) ? ", overwritten" : ", kept when it exists") +
         (qz::IsYes(f[6]) ? ", removed at uninstall" : "");
}

std::string IniValue(Fields& f, std::string&) {
  return f[0] + " [" + f[1] + "] " + f[2] + "=" + f[3] + (qz::IsYes(f[4]) ? ", overwritten" : ", kept when it exists") +
         (qz::IsYes(f[5]) ? ", removed at uninstall" : "");
}

std::string Association(Fields& f, std::string&) {
  // An empty icon index reads as 0, and an empty icon file as the program in field 1. A four-field
  // Extensions line is padded, so its field 4 is empty and the index is 0.
  const std::string icon = f[4].empty() ? "0" : f[4];
  return "." + f[0] + " files open with " + f[1] + " (" + Quoted(f[2]) + ", icon " +
         (f[3].empty() ? f[1] : f[3]) + "," + icon + ")";
}

std::string EnvironmentVariable(Fields& f, std::string& why) {
  const std::string& mode = f[2];
  std::string text;
  // The modes are compared exactly. Any other mode sets why and returns empty, so the line is
  // listed as passed over.
  if (mode == "Remove") {
    text = "removes " + f[0];
  } else if (mode == "Overwrite") {
    text = "sets " + f[0] + " to " + Quoted(f[1]);
  } else if (mode == "Append" || mode == "Prepend") {
    text = (mode == "Append" ? "appends " : "prepends ") + Quoted(f[1]) + " to " + f[0];
  } else {
    why = "the mode " + Quoted(mode) + " is none of Remove, Append, Prepend, Overwrite";
    return {};
  }
  return text + (qz::IsYes(f[3]) ? ", undone at uninstall" : "");
}

std::string Other(Fields& f, std::string& why) {
  // The kind is trimmed before the comparison, but why quotes it as written.
  const std::string kind = qz::Trim(f[0]);
  if (!OneOf(kind, {"Font", "DLL/ActiveX", "Type Library", "ScreenSaver", "Wallpaper"})) {
    why = "the kind " + Quoted(f[0]) + " is none of Font, DLL/ActiveX, Type Library, ScreenSaver, Wallpaper";
    return {};
  }
  const bool alwaysRecorded = kind == "ScreenSaver" || kind == "Wallpaper";
  // ScreenSaver and Wallpaper are always undone at uninstall. The other kinds are undone unless
  // field 2 says yes.
  return kind + " " + f[1] + (alwaysRecorded || !qz::IsYes(f[2]) ? ", undone at uninstall" : "");
}

std::string Command(Fields& f, std::string& why) {
  if (!OneOf(f[3], {"Before Installation", "After Installation", "Before Uninstallation", "After Uninstallation"})) {
    why = "the stage " + Quoted(f[3]) +
          " is none of Before Installation, After Installation, Before Uninstallation, After Uninstallation";
    return {};
  }
  // The platform field is trimmed. Anything but x86 or x64, including the empty field 5 of a
  // padded five-field line, means no platform limit.
  const std::string platform = qz::Trim(f[5]);
  return f[3] + ": " + f[0] + (f[1].empty() ? "" : " " + f[1]) + ", window " + WindowState(f[2]) +
         (qz::IsYes(f[4]) ? ", waits for it" : ", does not wait") +
         (platform == "x86"   ? ", on 32-bit Windows only"
          : platform == "x64" ? ", on 64-bit Windows only"
                              : "");
}

std::string Variable(Fields& f, std::string&) {
  // Field 4 set exactly to "STRING" reads the value as text; anything else reads it as a number.
  // Field 5 is the fallback.
  return f[0] + " = " + Root(f[1]) + "\\" + f[2] + ": " + (f[3].empty() ? "(default)" : Quoted(f[3])) + " as " +
         (f[4] == "STRING" ? "text" : "a number") + ", else " + Quoted(f[5]);
}

// In the order of the install run.
const Action kActions[] = {
    {"Shortcuts", "shortcut", {8}, Shortcut},
    {"Registry", "registry", {7}, RegistryValue},
    {"INI", "INI value", {6}, IniValue},
    {"Extensions", "association", {4, 5}, Association},
    {"Environments", "environment", {4}, EnvironmentVariable},
    {"Others", "other", {3}, Other},
    {"Commands", "command", {5, 6}, Command},
    {"Variables", "variable", {5, 6}, Variable},
};

// Lists the accepted counts; for example, {5, 6} gives "5 or 6".
std::string Counts(const std::vector<std::size_t>& counts) {
  std::string text;
  for (std::size_t i = 0; i < counts.size(); ++i) text += (i == 0 ? "" : " or ") + std::to_string(counts[i]);
  return text;
}

void DescribeLines(const IniDocument& ini, const Action& action, std::ostream& out) {
  // Keys lists each key line, but Get returns the first line of that name, so a repeated key shows
  // that first value each time.
  for (const std::string& key : ini.Keys(action.section)) {
    Fields fields = qz::ActionFields(ini.Get(action.section, key).value_or(""));
    std::string why, what;
    bool counted = false;
    // The line must have exactly one of the accepted counts, so extra fields are refused as well
    // as missing ones.
    for (const std::size_t count : action.fieldCounts) counted = counted || fields.size() == count;
    if (!counted) {
      why = std::to_string(fields.size()) + " fields where the setup program reads " + Counts(action.fieldCounts);
    } else {
      // Padding to the largest count lets describe index every field; for example, a five-field
      // Commands line gets an empty field 5.
      fields.resize(action.fieldCounts.back());
      what = action.describe(fields, why);
    }
    out << "  " << action.kind << " [" << action.section << "] " << key << ": ";
    if (what.empty()) {
      out << "passed over by the setup program: " << why << "\n";
    } else {
      out << what << "\n";
    }
  }
}

}  // namespace

void DescribePackage(const IniDocument& ini, int languageFiles, std::ostream& out) {
  out << "what the setup program does:\n";
  // A silent install shows no pages, so neither the pages nor the finish offers are listed.
  if (Flag(ini, "SilentInstall")) {
    out << "  pages: none, it installs silently (SilentInstall=1)\n";
  } else {
    std::vector<std::string> pages;
    // The language page is listed only when more than one language file was packed.
    if (languageFiles > 1) pages.push_back("language");
    const std::pair<const char*, const char*> switches[] = {
        {"DialogWelcome", "welcome"},
        {"DialogLicense", "licence"},
        {"DialogReadme", "readme"},
        {"DialogUserInfo", "user information"},
        {"DialogDestinationFolder", "destination folder"},
        {"DialogProgramGroup", "Start-menu folder"},
        {"DialogReady", "ready"},
        {"DialogFinish", "finish"}};
    for (const auto& [key, page] : switches)
      if (Flag(ini, key)) pages.push_back(page);
    out << "  pages: " << Joined(pages) << "\n";
    // The finish page's offers are listed only when that page is on.
    if (Flag(ini, "DialogFinish")) {
      std::vector<std::string> offers;
      if (Flag(ini, "LaunchFile")) offers.push_back("start " + Text(ini, "LaunchFileName"));
      if (Flag(ini, "ViewReadme")) offers.push_back("show " + Text(ini, "ViewReadmeFile"));
      if (Flag(ini, "CustomAction"))
        offers.push_back(Quoted(Text(ini, "CustomActionName")) + ": " + Text(ini, "CustomActionCommand"));
      if (Flag(ini, "RestartComputer")) offers.push_back("restart Windows");
      out << "  the finish page offers: " << Joined(offers) << "\n";
    }
  }
  out << "  installs into: " << Text(ini, "InstallationPath") << "\n";
  if (!Text(ini, "ProgramGroup").empty()) out << "  Start-menu folder: " << Text(ini, "ProgramGroup") << "\n";
  // ShowAddRemove is looked at only when Uninstall is on.
  out << "  uninstaller: "
      << (!Flag(ini, "Uninstall")              ? "none"
          : Flag(ini, "ShowAddRemove")         ? "Uninstall.exe and Uninstall.ini, with an Add/Remove Programs entry"
                                               : "Uninstall.exe and Uninstall.ini, no Add/Remove Programs entry")
      << "\n";
  for (const Action& action : kActions) DescribeLines(ini, action, out);
}

}  // namespace qzpack
