// qzpack: builds a setup program from a project folder, or inspects one.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "Init.h"
#include "Inspect.h"
#include "PackError.h"
#include "PackageWriter.h"
#include "ParallelTasks.h"
#include "Project.h"
#include "Signature.h"

namespace fs = std::filesystem;

namespace {

// Printed for --help, and after the message of every usage error.
constexpr std::string_view kUsage =
    "Usage:\n"
    "  qzpack build PROJECT_DIR -o SETUP_EXE [--stub STUB_EXE] [--uninstaller UNINSTALL_EXE]\n"
    "               [--strict] [--allow-outside] [--sign COMMAND] [--jobs N]\n"
    "  qzpack check PROJECT_DIR [--strict] [--allow-outside]\n"
    "  qzpack inspect SETUP_EXE\n"
    "  qzpack init DIR\n"
    "  qzpack --help\n"
    "\n"
    "build    turns a project folder into a setup program: the stub, then the\n"
    "         support cabinet (setup.ini, language files, bitmaps, licence and\n"
    "         readme texts), one cabinet per [Files] line, and the trailer.\n"
    "         The project's setup.ini writes each [Files] line as\n"
    "         destination?source?mode?remove, the source relative to the project\n"
    "         folder; qzpack replaces the source by the cabinet's size and sets\n"
    "         [Setup] FilesCount and FilesSize when they are missing. Projects\n"
    "         without a .lng file or the bitmaps qzwizard.bmp/qzheader.bmp get\n"
    "         the built-in English.lng and bitmaps.\n"
    "         Without --stub, qzsetup.exe beside the qzpack program is used.\n"
    "         With [Setup] Uninstall=1 the package also installs the uninstaller\n"
    "         as <InstallDir>\\Uninstall.exe (one more [Files] line, removed at\n"
    "         uninstall), unless the project installs its own there; without\n"
    "         --uninstaller, Uninstall.exe beside the qzpack program is used.\n"
    "         --strict makes every warning an error (no output is written).\n"
    "         A file of the project that lies outside the project folder (a\n"
    "         \"..\" or a link that leads out) is refused unless --allow-outside.\n"
    "         --sign runs COMMAND with /bin/sh on the finished setup program,\n"
    "         each {} in it replaced by the file's name (appended when there\n"
    "         is no {}); the file must then carry a signature and still be\n"
    "         consistent. With SOURCE_DATE_EPOCH set, every date in the package\n"
    "         is that moment, and two builds of a project give the same bytes.\n"
    "         --jobs N compresses up to N payload cabinets at once (default:\n"
    "         QZPACK_JOBS when set, else one per core); the package's bytes do\n"
    "         not depend on it.\n"
    "check    reads the project as build does and reports every line that the\n"
    "         setup program will read otherwise than written, as\n"
    "         setup.ini:LINE: [Section] key: what happens, and the fix.\n"
    "         Exit status 0; 1 when the project cannot be built, or with\n"
    "         --strict when there is any warning.\n"
    "inspect  lists a setup program's package and what the setup program will\n"
    "         do with it (pages, shortcuts, registry and INI lines, associations,\n"
    "         environment, registrations, commands, variables), and checks that it\n"
    "         is consistent (exit status 0) or not (exit status 1). A signed file\n"
    "         is checked up to its certificate table.\n"
    "init     writes a commented starter project into DIR (new or empty):\n"
    "         every page, an uninstaller, a shortcut, English.lng, a licence and\n"
    "         a readme, one file. It builds as it stands.\n";

// Status 2 marks a wrong command line, apart from a failed build or check, which returns 1.
int UsageError(const std::string& message) {
  std::cerr << "qzpack: " << message << "\n" << kUsage;
  return 2;
}

fs::path DefaultStub() {
  std::error_code error;
  // /proc/self/exe links to the running program, so the default stub and uninstaller are looked
  // for beside the real qzpack binary, even when it was started through another link or the PATH.
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) throw qzpack::PackError("cannot find the qzpack program's folder to look for qzsetup.exe; use --stub");
  return self.parent_path() / "qzsetup.exe";
}

// Found beside qzpack as the stub is.
fs::path DefaultUninstaller() { return DefaultStub().parent_path() / "Uninstall.exe"; }

bool ReadCheckOption(const std::string& arg, qzpack::CheckOptions& options) {
  // The assignment yields true, so a known option both sets its flag and tells the caller it was
  // used; anything else gives false.
  if (arg == "--strict") return options.strict = true;
  if (arg == "--allow-outside") return options.allowOutside = true;
  return false;
}

// Reports what the setup program will read otherwise than written; the
// project is read as build reads it, and nothing is written.
int Check(const std::vector<std::string>& args) {
  qzpack::CheckOptions options;
  std::vector<std::string> projects;
  for (const std::string& arg : args) {
    if (ReadCheckOption(arg, options)) continue;
    if (!arg.empty() && arg[0] == '-') return UsageError("unknown option " + arg);
    projects.push_back(arg);
  }
  // No folder and several folders are both refused.
  if (projects.size() != 1) return UsageError("check needs exactly one project folder");
  const bool strict = options.strict;
  options.strict = false;  // report every warning, then decide
  // Because strict was cleared, the findings come back in project.warnings instead of failing the
  // read, and all of them are printed. The saved flag then decides only the exit status.
  const qzpack::Project project = qzpack::ReadProject(projects[0], options);
  for (const std::string& warning : project.warnings) std::cout << warning << "\n";
  std::cout << projects[0] << ": " << project.warnings.size() << " warning(s)"
            << (strict && !project.warnings.empty() ? ", errors with --strict" : "") << "\n";
  // E.g. three warnings give status 0, or 1 with --strict. A project that cannot be read throws
  // instead, and main returns 1.
  return strict && !project.warnings.empty() ? 1 : 0;
}

int Build(const std::vector<std::string>& args) {
  qzpack::BuildOptions options;
  // The flags record which options were given, since the default stub and uninstaller are looked
  // up only for options that are absent.
  bool haveProject = false, haveOutput = false, haveStub = false, haveUninstaller = false;
  std::string signCommand;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The three file options share one branch; the chained conditionals below pick the path and
    // its flag by the option's name.
    if (arg == "-o" || arg == "--stub" || arg == "--uninstaller") {
      if (i + 1 >= args.size()) return UsageError(arg + " needs a file name");
      (arg == "-o" ? options.output : arg == "--stub" ? options.stub : options.uninstaller) = args[++i];
      (arg == "-o" ? haveOutput : arg == "--stub" ? haveStub : haveUninstaller) = true;
    } else if (arg == "--jobs") {
      if (i + 1 >= args.size()) return UsageError("--jobs needs a number");
      options.jobs = qzpack::ParseJobs(args[++i].c_str());
      // ParseJobs gives 0 for a refused value, so 0 here means the number was not a whole number
      // from 1 to 1024.
      if (options.jobs == 0) return UsageError("--jobs needs a whole number from 1 to 1024, not \"" + args[i] + "\"");
    } else if (arg == "--sign") {
      if (i + 1 >= args.size()) return UsageError("--sign needs a command");
      signCommand = args[++i];
    } else if (ReadCheckOption(arg, options.check)) {
    } else if (!arg.empty() && arg[0] == '-') {
      return UsageError("unknown option " + arg);
    } else if (!haveProject) {
      options.projectFolder = arg;
      haveProject = true;
    } else {
      return UsageError("unexpected argument " + arg);
    }
  }
  if (!haveProject) return UsageError("build needs a project folder");
  if (!haveOutput) return UsageError("build needs -o SETUP_EXE");
  // Defaults are looked up only after parsing, so a given --stub or --uninstaller avoids the /proc
  // lookup and its error.
  if (!haveStub) options.stub = DefaultStub();
  if (!haveUninstaller) options.uninstaller = DefaultUninstaller();
  // An invalid SOURCE_DATE_EPOCH throws PackError here, before anything is built.
  options.dates = qzpack::SourceDate::FromEnvironmentValue(std::getenv("SOURCE_DATE_EPOCH"));
  // Jobs still 0 means --jobs was not given, so only then is QZPACK_JOBS read. When that is unset
  // or empty too, jobs stays 0 for BuildPackage.
  if (options.jobs == 0) {
    const char* jobs = std::getenv("QZPACK_JOBS");
    if (jobs != nullptr && *jobs != '\0') {
      options.jobs = qzpack::ParseJobs(jobs);
      if (options.jobs == 0) return UsageError("QZPACK_JOBS=\"" + std::string(jobs) + "\" is no whole number from 1 to 1024");
    }
  }

  const qzpack::BuildResult result = qzpack::BuildPackage(options);
  for (const std::string& warning : result.warnings) std::cerr << "qzpack: warning: " << warning << "\n";
  // When signing fails, SignPackage deletes the output and its PackError reaches main, which
  // returns 1 without printing the summary.
  if (!signCommand.empty()) qzpack::SignPackage(signCommand, options.output);
  std::cout << "wrote " << options.output.string() << ": " << result.packageSize << " bytes (stub "
            << result.stubSize << ", support cabinet " << result.supportSize << ", " << result.payloadCabinets
            << " payload cabinet(s)" << (result.uninstallerAdded ? ", the uninstaller among them" : "") << ")";
  // The size is read again because signing changes the file, so it can differ from packageSize
  // above.
  if (!signCommand.empty()) std::cout << ", signed: " << fs::file_size(options.output) << " bytes";
  std::cout << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // argv[0] is skipped, so args[0] is the command.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return UsageError("no command given");
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::cout << kUsage;
    return 0;
  }
  try {
    // Each command gets only the arguments after its name.
    if (args[0] == "build") return Build({args.begin() + 1, args.end()});
    if (args[0] == "check") return Check({args.begin() + 1, args.end()});
    if (args[0] == "inspect") {
      if (args.size() != 2) return UsageError("inspect needs exactly one setup program");
      return qzpack::InspectPackage(args[1], std::cout, std::cerr);
    }
    if (args[0] == "init") {
      if (args.size() != 2) return UsageError("init needs exactly one folder");
      for (const std::string& file : qzpack::InitProject(args[1])) std::cout << "wrote " << file << "\n";
      return 0;
    }
    return UsageError("unknown command " + args[0]);
  } catch (const qzpack::PackError& error) {
    std::cerr << "qzpack: " << error.what() << "\n";
  } catch (const std::exception& error) {
    std::cerr << "qzpack: " << error.what() << "\n";
  }
  return 1;
}
