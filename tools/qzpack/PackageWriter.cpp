#include "PackageWriter.h"

#include <algorithm>
#include <exception>

#include "Cabinet.h"
#include "IniCheck.h"
#include "PackError.h"
#include "ParallelTasks.h"
#include "Project.h"
#include "ScratchFiles.h"
#include "TextUtil.h"
#include "Uninstaller.h"
#include "platform/NumberText.h"
#include "package/PackageFormat.h"

namespace qzpack {

namespace fs = std::filesystem;
namespace pf = qz::package_format;

namespace {

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

void CheckLimit(std::int64_t size, const std::string& what) {
  if (size > kMaxPackageSize) {
    throw PackError(what + " makes the package 2 GiB or more (" + std::to_string(size) +
                    " bytes); the setup program cannot address it");
  }
}

// The [Files] line with field 2 (the source file) replaced by the cabinet size.
std::string PackedFilesValue(const std::string& value, std::int64_t cabinetSize) {
  const std::size_t first = value.find('?');
  const std::size_t second = value.find('?', first + 1);
  return value.substr(0, first + 1) + std::to_string(cabinetSize) + value.substr(second);
}

std::string PackedSetupIni(Project& project, const std::vector<std::int64_t>& cabinetSizes) {
  IniDocument& ini = project.setupIni;
  std::int64_t filesSize = 0;
  for (std::size_t i = 0; i < project.payload.size(); ++i) {
    const PayloadLine& line = project.payload[i];
    const std::string packed = PackedFilesValue(ini.LineAt(line.lineIndex).value, cabinetSizes[i]);
    if (packed.size() > kMaxValueLength) {
      throw PackError(Quoted(project.setupIniPath) + " line " + std::to_string(line.lineIndex + 1) + " ([Files] " +
                      std::to_string(line.key) + "): the value is " + std::to_string(packed.size()) +
                      " characters long; the setup program reads at most " + std::to_string(kMaxValueLength));
    }
    ini.SetValue(line.lineIndex, packed);
    filesSize += static_cast<std::int64_t>(line.sourceSize);
  }
  if (!project.filesCountGiven) ini.AddKey("Setup", "FilesCount", std::to_string(project.filesCount));
  if (!project.filesSizeGiven) {
    CheckLimit(filesSize, "the total size of the files");
    ini.AddKey("Setup", "FilesSize", std::to_string(filesSize));
  }
  // Comment lines go: Windows and Wine read them differently.
  return ini.TextWithoutComments();
}

std::int64_t FileSize(const fs::path& path) { return static_cast<std::int64_t>(fs::file_size(path)); }

// A member read from a file keeps the file's time unless SOURCE_DATE_EPOCH
// is set; one made of bytes (the packed setup.ini, a default asset) takes
// the time of the author's setup.ini, as if it had been written with it.
std::optional<std::int64_t> FileDate(const SourceDate& dates) { return dates.epoch; }
std::int64_t MadeDate(const SourceDate& dates, const Project& project) {
  return dates.epoch.value_or(ModificationTime(project.setupIniPath));
}

}  // namespace

void CheckFirstGuess(const std::string& stub, const std::string& sizeField) {
  const std::size_t offset = static_cast<std::size_t>(pf::kFirstGuessOffset);
  if (stub.size() <= offset) return;
  const std::string window = (stub + sizeField).substr(offset, pf::kFieldWidth);
  if (qz::ParseInt32(window)) {
    throw PackError("the stub is " + std::to_string(stub.size()) + " bytes long and its bytes at offset " +
                    std::to_string(offset) + " read as the number \"" + window +
                    "\": the setup program would take them for the size field; use a stub of at most " +
                    std::to_string(offset) + " bytes or one without digits there");
  }
}

BuildResult BuildPackage(const BuildOptions& options) {
  Project project = ReadProject(options.projectFolder, options.check);
  BuildResult result;
  result.warnings = project.warnings;
  result.uninstallerAdded = AddUninstaller(project, options.uninstaller);

  // A stub too large for the package is refused before it is read.
  std::error_code sizeError;
  const auto stubFileSize = fs::file_size(options.stub, sizeError);
  if (!sizeError) {
    CheckLimit(static_cast<std::int64_t>(stubFileSize) + 2 * pf::kFieldWidth, "the stub " + Quoted(options.stub));
  }
  std::string stub = ReadWholeFile(options.stub, "stub");
  if (stub.empty()) throw PackError("the stub " + Quoted(options.stub) + " is empty");
  if (stub.size() < static_cast<std::size_t>(pf::kFirstGuessOffset)) {
    stub.resize(static_cast<std::size_t>(pf::kFirstGuessOffset), '\0');
  }
  CheckLimit(static_cast<std::int64_t>(stub.size()) + 2 * pf::kFieldWidth, "the stub " + Quoted(options.stub));

  ScratchFolder scratch;
  std::int64_t total = static_cast<std::int64_t>(stub.size()) + 2 * pf::kFieldWidth;
  // The payload cabinets are independent of each other: they are compressed
  // on every worker at once, each into its own file, and then taken in
  // [Files] order, so the package is the same whatever the number of jobs.
  std::vector<fs::path> payloadCabinets;
  for (const PayloadLine& line : project.payload) {
    payloadCabinets.push_back(scratch.path() / ("payload-" + std::to_string(line.key) + ".cab"));
  }
  // The largest sources first, so that no long one is left to run alone
  // at the end while the other workers idle.
  std::vector<std::size_t> largestFirst(project.payload.size());
  for (std::size_t i = 0; i < largestFirst.size(); ++i) largestFirst[i] = i;
  std::stable_sort(largestFirst.begin(), largestFirst.end(), [&](std::size_t a, std::size_t b) {
    return project.payload[a].sourceSize > project.payload[b].sourceSize;
  });
  std::vector<std::int64_t> cabinetSizes(project.payload.size());
  const std::vector<std::exception_ptr> failures =
      RunTasks(project.payload.size(), options.jobs ? options.jobs : DefaultJobs(), [&](std::size_t i) {
        const PayloadLine& line = project.payload[i];
        WriteCabinet({{line.cabinetName, line.source, {}, FileDate(options.dates)}}, payloadCabinets[i]);
        cabinetSizes[i] = FileSize(payloadCabinets[i]);
      }, largestFirst);
  for (std::size_t i = 0; i < project.payload.size(); ++i) {
    if (failures[i]) std::rethrow_exception(failures[i]);
    total += cabinetSizes[i];
    CheckLimit(total, "the source file " + Quoted(project.payload[i].source));
  }

  std::vector<CabinetInput> support;
  const std::int64_t made = MadeDate(options.dates, project);
  support.push_back({pf::kSetupIni, {}, PackedSetupIni(project, cabinetSizes), made});
  for (const SupportFile& file : project.supportFiles) {
    const std::optional<std::int64_t> date = file.path.empty() ? made : FileDate(options.dates);
    support.push_back({file.name, file.path, file.bytes, date});
  }
  const fs::path supportCabinet = scratch.path() / pf::kSupportCabinet;
  WriteCabinet(support, supportCabinet);
  const std::int64_t supportSize = FileSize(supportCabinet);
  total += supportSize;
  CheckLimit(total, "the support cabinet");

  const std::string sizeField = TenDigits(supportSize);
  CheckFirstGuess(stub, sizeField);

  OutputFile output(options.output);
  output.Write(stub);
  output.Write(sizeField);
  output.AppendFile(supportCabinet);
  for (const fs::path& cabinet : payloadCabinets) output.AppendFile(cabinet);
  output.Write(TenDigits(static_cast<std::int64_t>(stub.size())));
  output.Commit();

  result.stubSize = static_cast<std::int64_t>(stub.size());
  result.supportSize = supportSize;
  result.packageSize = total;
  result.payloadCabinets = static_cast<int>(payloadCabinets.size());
  return result;
}

}  // namespace qzpack
