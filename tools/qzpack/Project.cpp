/*
 * Reads a project folder into a Project ready for packing: setup.ini is parsed and checked, its
 * [Files] count and lines become payload entries with resolved source files, and the folder's
 * language files, wizard and header bitmaps and licence or readme texts become support files, with
 * built-in defaults where none exist. The steps run in a fixed order, since the files count limits
 * which [Files] keys are read and checked. Bad lines are gathered in the project's errors and
 * thrown together as one PackError. Only an error-free project reaches the final check, whose
 * warnings --strict makes fatal.
 */
#include "Project.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "DefaultAssets.h"
#include "IniCheck.h"
#include "PackError.h"
#include "TextUtil.h"
#include "package/FieldList.h"
#include "platform/NumberText.h"
#include "package/PackageFormat.h"

namespace qzpack {

namespace fs = std::filesystem;
namespace pf = qz::package_format;

namespace {

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// Passed to IsFilesKey as the count while [Setup] has no FilesCount, so that the highest [Files]
// line number can be found first.
constexpr int kAnyCount = 1000000000;

// What the setup program would read otherwise than written becomes an
// error of the project, the first of each line (what follows on the same
// line mostly comes of it, as a byte-order mark makes the header no
// header); the rest are warnings.
void ApplyFindings(const std::vector<IniFinding>& findings, const fs::path& file, Project& project) {
  std::vector<std::size_t> linesRefused;
  for (const IniFinding& finding : findings) {
    if (!finding.refused) {
      project.warnings.push_back(DescribeFinding(Quoted(file), finding));
    } else if (std::find(linesRefused.begin(), linesRefused.end(), finding.line) == linesRefused.end()) {
      linesRefused.push_back(finding.line);
      project.errors.push_back(DescribeFinding(Quoted(file), finding));
    }
  }
}

// The project's errors as one PackError: a single one as it stands,
// several under their count, a line each.
[[noreturn]] void ThrowErrors(const std::vector<std::string>& errors) {
  if (errors.size() == 1) throw PackError(errors.front());
  std::string message = std::to_string(errors.size()) + " errors:";
  for (const std::string& error : errors) message += "\n  " + error;
  throw PackError(message);
}

std::string LineLabel(const Project& project, const IniDocument::Line& line, std::size_t index) {
  return Quoted(project.setupIniPath) + " line " + std::to_string(index + 1) + " ([Files] " + line.name + ")";
}

void ReadFilesCount(Project& project) {
  const IniDocument& ini = project.setupIni;
  if (const auto index = ini.FindKey("Setup", "FilesCount")) {
    const std::string& value = ini.LineAt(*index).value;
    // Text that ParseInt32 cannot read is refused like a negative count; 0 is accepted.
    const auto count = qz::ParseInt32(value);
    if (!count || *count < 0) {
      throw PackError(Quoted(project.setupIniPath) + " line " + std::to_string(*index + 1) +
                      ": FilesCount \"" + value + "\" is not a number of lines");
    }
    project.filesCount = *count;
    project.filesCountGiven = true;
  } else {
    // Left out: one more than the highest line number of [Files].
    int highest = -1;
    for (const std::string& key : ini.Keys("Files")) {
      if (IsFilesKey(key, kAnyCount)) highest = std::max(highest, std::stoi(key));
    }
    // Keys 0, 2 and 7 give a count of 8; with no valid key, highest stays -1 and the count is 0.
    project.filesCount = highest + 1;
  }
  // Only noted here: when it is absent, the package writer adds a FilesSize computed from the
  // source sizes.
  project.filesSizeGiven = ini.FindKey("Setup", "FilesSize").has_value();
  ApplyFindings(CheckSetupIni(ini, project.filesCount), project.setupIniPath, project);
}

// Whether the file, its links followed, lies within the folder.
bool LiesWithin(const fs::path& folder, const fs::path& file) {
  const fs::path root = fs::weakly_canonical(folder), real = fs::weakly_canonical(file);
  // The paths are compared part by part rather than as text, so a folder /p does not contain
  // /pq/a.txt.
  auto at = real.begin();
  for (const fs::path& part : root) {
    if (part.empty()) continue;  // a trailing separator
    if (at == real.end() || *at != part) return false;
    ++at;
  }
  return true;
}

// A project folder that someone else supplied must not pack the builder's
// own files through a ".." or a link that leads out.
void RefuseOutside(const Project& project, const fs::path& path, const std::string& what) {
  if (project.options.allowOutside || LiesWithin(project.folder, path)) return;
  throw PackError(what + " lies outside the project folder (it is " + Quoted(fs::weakly_canonical(path)) +
                  "), and qzpack packs only the project's own files; move the file into the project folder, or "
                  "pass --allow-outside if you trust the project");
}

fs::path ResolveSource(const Project& project, const std::string& label, std::string source) {
  // Backslashes become '/' so that a Windows-style path splits into parts on every platform.
  std::replace(source.begin(), source.end(), '\\', '/');
  if (source.empty()) throw PackError(label + ": the source file field is empty");
  const fs::path relative(source);
  // The drive-letter test also catches "C:x" where fs::path sees no root name, as on POSIX.
  if (relative.is_absolute() || relative.has_root_name() || (source.size() > 1 && source[1] == ':')) {
    throw PackError(label + ": the source file \"" + source + "\" must be a path relative to the project folder");
  }
  const fs::path path = project.folder / relative;
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    throw PackError(label + ": source file " + Quoted(path) + " does not exist or is not a file");
  }
  // Opening the file now reports an unreadable source together with its [Files] line.
  std::ifstream probe(path, std::ios::binary);
  if (!probe) throw PackError(label + ": source file " + Quoted(path) + " cannot be read");
  RefuseOutside(project, path, label + ": the source file \"" + source + "\"");
  return path;
}

PayloadLine ReadPayloadLine(const Project& project, int key, std::size_t index) {
  const IniDocument::Line& line = project.setupIni.LineAt(index);
  const std::string label = LineLabel(project, line, index);
  const auto fields = qz::SplitFields(line.value, qz::kFilesFieldSeparator);
  // Fields past the fourth are not refused here.
  if (fields.size() < 4) {
    throw PackError(label + ": expected destination?source?mode?remove, found " + std::to_string(fields.size()) +
                    " field(s) in \"" + line.value + "\"");
  }
  PayloadLine payload;
  payload.key = key;
  payload.lineIndex = index;
  payload.destination = fields[0];
  payload.cabinetName = CabinetNameOf(fields[0]);
  if (payload.cabinetName.empty()) {
    throw PackError(label + ": the destination \"" + fields[0] +
                    "\" must end in a plain file name after its last \"\\\" (no macro, no \"/\" or \":\")");
  }
  payload.source = ResolveSource(project, label, std::string(TrimBlanks(fields[1])));
  // sourceSize feeds the FilesSize total and the writer's largest-first ordering.
  payload.sourceSize = fs::file_size(payload.source);
  return payload;
}

// Every line is read, also after a bad one, so that all bad lines are told.
void ReadPayloadLines(Project& project) {
  const IniDocument& ini = project.setupIni;
  // The keys come sorted, so the payload and its cabinets follow [Files] number order.
  for (const int key : FilesKeysInOrder(ini, project.filesCount)) {
    const auto index = ini.FindKey("Files", std::to_string(key));
    // A missing or empty line gives no payload entry and no error.
    if (!index || ini.LineAt(*index).value.empty()) continue;
    try {
      project.payload.push_back(ReadPayloadLine(project, key, *index));
    } catch (const PackError& error) {
      project.errors.push_back(error.what());
    }
  }
}

bool IsLicenceOrReadme(const std::string& name) {
  // The name must be more than five characters long, start with L or R in either case and end in
  // .rtf: "Licence.rtf" and "Report.RTF" pass, but "L.rtf" does not.
  return name.size() > 5 && (name[0] == 'L' || name[0] == 'l' || name[0] == 'R' || name[0] == 'r') &&
         EndsWithNoCase(name, ".rtf");
}

void ReadSupportFiles(Project& project) {
  std::vector<fs::path> entries;
  std::error_code error;
  // Only the folder's top level is listed; any listing or file-type error stops the loop and is
  // reported below.
  for (fs::directory_iterator it(project.folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) entries.push_back(it->path());
  }
  if (error) throw PackError("cannot list the project folder " + Quoted(project.folder) + ": " + error.message());
  // Sorted so that the order of the support files does not depend on the order in which the folder
  // lists them.
  std::sort(entries.begin(), entries.end());

  std::vector<SupportFile> languages, bitmaps, texts;
  for (const fs::path& path : entries) {
    const std::string name = path.filename().string();
    // The length test keeps a bare ".lng" out.
    if (name.size() > 4 && EndsWithNoCase(name, ".lng")) {
      languages.push_back({name, path, {}});
    } else if (EqualsNoCase(name, pf::kWizardBitmap) || EqualsNoCase(name, pf::kHeaderBitmap)) {
      // Either bitmap is stored under the format's own spelling, whatever its case on disk.
      bitmaps.push_back({EqualsNoCase(name, pf::kWizardBitmap) ? pf::kWizardBitmap : pf::kHeaderBitmap, path, {}});
    } else if (IsLicenceOrReadme(name)) {
      texts.push_back({name, path, {}});
    }
  }
  // The built-in English.lng is added only when the folder has no language file at all.
  if (languages.empty()) languages.push_back({"English.lng", {}, DefaultAsset("English.lng")});
  for (const char* bitmap : {pf::kWizardBitmap, pf::kHeaderBitmap}) {
    const bool present = std::any_of(bitmaps.begin(), bitmaps.end(), [&](const SupportFile& f) { return f.name == bitmap; });
    if (!present) bitmaps.push_back({bitmap, {}, DefaultAsset(bitmap)});
  }
  for (auto* group : {&languages, &bitmaps, &texts}) {
    for (SupportFile& file : *group) {
      // The cabinet is extracted flat on Windows, where names differing
      // only in case are the same file.
      for (const SupportFile& earlier : project.supportFiles) {
        // Names are compared without case against every file kept so far, so two bitmaps stored
        // under one spelling, or Readme.rtf together with README.RTF, are refused.
        if (EqualsNoCase(earlier.name, file.name)) {
          throw PackError("the project folder " + Quoted(project.folder) + " holds both " + Quoted(earlier.path) +
                          " and " + Quoted(file.path) + ", which are the same file on Windows");
        }
      }
      // Built-in assets have no path, so they skip the read probe and the outside check.
      if (!file.path.empty()) {
        std::ifstream probe(file.path, std::ios::binary);
        if (!probe) throw PackError("cannot read " + Quoted(file.path));
        RefuseOutside(project, file.path, "the project file " + Quoted(file.path));
      }
      // A language file is read as setup.ini is; it is packed as written.
      if (group == &languages) {
        // The bytes are read only to check them; the file itself is packed from its path.
        const std::string bytes = file.path.empty() ? file.bytes : ReadWholeFile(file.path, "language file");
        const fs::path shown = file.path.empty() ? fs::path("built-in " + file.name) : file.path;
        ApplyFindings(CheckIniFile(bytes, IniDocument(bytes)), shown, project);
      }
      project.supportFiles.push_back(std::move(file));
    }
  }
}

// The project check over what is packed; with --strict every warning of
// the project (these and the file checks' ones) fails the build.
void CheckWhatTheProgramReads(Project& project) {
  ProjectFacts facts{project.setupIni, project.filesCount, {}, {}};
  for (const SupportFile& file : project.supportFiles) {
    // The project check gets language names without ".lng": German.lng gives German.
    if (EndsWithNoCase(file.name, ".lng")) facts.languages.push_back(file.name.substr(0, file.name.size() - 4));
    if (IsLicenceOrReadme(file.name)) facts.texts.push_back(file.name);
  }
  project.findings = CheckProject(facts);
  for (const Finding& finding : project.findings) project.warnings.push_back(FormatFinding(finding));
  // The warnings here include those that ApplyFindings added while the files were read.
  if (!project.options.strict || project.warnings.empty()) return;
  std::string message = std::to_string(project.warnings.size()) + " warning(s), which --strict makes errors:";
  for (const std::string& warning : project.warnings) message += "\n  " + warning;
  throw PackError(message);
}

}  // namespace

std::string ReadWholeFile(const fs::path& path, const std::string& what) {
  std::error_code error;
  // A folder gets its own message before the stream is opened.
  if (fs::is_directory(path, error)) throw PackError(what + " " + Quoted(path) + " is a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PackError("cannot open " + what + " " + Quoted(path));
  std::ostringstream content;
  // An empty file gives an empty string without error.
  content << in.rdbuf();
  if (in.bad()) throw PackError("cannot read " + what + " " + Quoted(path));
  return content.str();
}

std::string CabinetNameOf(const std::string& destination) {
  // The name is what follows the last backslash: "Bin\run.exe " gives "run.exe".
  const std::size_t slash = destination.rfind('\\');
  std::string name = slash == std::string::npos ? destination : destination.substr(slash + 1);
  // Windows drops trailing blanks of a file name; the cabinet stores it so.
  while (!name.empty() && IsBlank(name.back())) name.pop_back();
  // An empty result tells the caller that the destination has no usable file name.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("<>/:") != std::string::npos) {
    return {};
  }
  return name;
}

std::vector<int> FilesKeysInOrder(const IniDocument& ini, int filesCount) {
  std::vector<int> keys;
  // The keys are sorted as numbers, so 10 comes after 9, not after 1.
  for (const std::string& key : ini.Keys("Files")) {
    if (IsFilesKey(key, filesCount)) keys.push_back(std::stoi(key));
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

Project ReadProject(const fs::path& folder, const CheckOptions& options) {
  Project project;
  project.folder = folder;
  project.options = options;
  std::error_code error;
  // The error_code overloads make a failing query read as missing rather than throw.
  if (!fs::is_directory(folder, error)) throw PackError("project folder " + Quoted(folder) + " does not exist");
  project.setupIniPath = folder / pf::kSetupIni;
  if (!fs::exists(project.setupIniPath, error)) {
    throw PackError("the project folder " + Quoted(folder) + " has no " + pf::kSetupIni);
  }
  const std::string bytes = ReadWholeFile(project.setupIniPath, "setup file");
  project.setupIni = IniDocument(bytes);
  // A mistake that stops the reading is told after those found before it.
  try {
    ApplyFindings(CheckIniFile(bytes, project.setupIni, "Files"), project.setupIniPath, project);
    ReadFilesCount(project);
    ReadPayloadLines(project);
    ReadSupportFiles(project);
  } catch (const PackError& error) {
    // A first mistake is thrown unchanged; after earlier errors it joins them, so that all are
    // told at once.
    if (project.errors.empty()) throw;
    project.errors.push_back(error.what());
  }
  if (!project.errors.empty()) ThrowErrors(project.errors);
  // Runs only on a project without errors.
  CheckWhatTheProgramReads(project);
  return project;
}

}  // namespace qzpack
