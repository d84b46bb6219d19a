#include "app/Startup.h"

#include "run/ActionFields.h"
#include "actions/Commands.h"
#include "model/ControlIds.h"
#include "app/EarlierInstallation.h"
#include "app/Finish.h"
#include "app/Languages.h"
#include "app/Wizard.h"
#include "run/PathHelpers.h"
#include "package/WorkFolder.h"
#include "package/CabReader.h"
#include "platform/NumberText.h"
#include "package/PackageFormat.h"
#include "package/PackageLayout.h"
#include "package/PayloadLines.h"
#include "platform/ScopedFile.h"
#include "sysinfo/Prerequisites.h"
#include "package/SetupSections.h"

namespace qz {

namespace {

void UnpackPackage(Wizard& w) {
  using namespace package_format;
  try {
    // Read only, so that the program also runs from read-only media.
    const ScopedFile program(w.platform.files, w.platform.process.ProgramPath(),
                             OpenMode{file_access::kRead, file_share::kRead | file_share::kWrite,
                                      file_disposition::kOpenExisting, file_attr::kNormal});
    if (!program.IsOpen()) throw EPackage("cannot open the program file");
    w.state.PayloadCursor = UnpackSupportCabinet(w.platform.files, program.Handle(), *w.workFolder);
    w.platform.log.Write({"Package: ", w.platform.process.ProgramPath(), ", support cabinet unpacked, payload at offset ",
                          DecimalText(w.state.PayloadCursor)});
    w.platform.pump.ProcessMessages();
    {
      TSTCabReader reader(w.platform.files, w.platform.cabinets, w.platform.shell, w.platform.system);
      reader.Extract(w.WorkPath(kSupportCabinet), w.workFolder->Path(), 0);
      reader.Release();
    }
    // The whole package must be in the file before anything is shown, asked
    // or run: a download cut short ends here, not half installed.
    CheckPayloadExtent(w.platform.files, program.Handle(), w.state.PayloadCursor,
                       PayloadCabinetSizes(SetupConfig(w.platform.profile, w.WorkPath(kSetupIni))));
    w.platform.pump.ProcessMessages();
    if (!w.C(kIdImage1).LoadPicture(w.WorkPath(kWizardBitmap)) ||
        !w.C(kIdImage2).LoadPicture(w.WorkPath(kHeaderBitmap)))
      throw EPackage("cannot load the wizard pictures");
  } catch (const std::exception& e) {
    w.platform.log.Write({"Package damaged: ", e.what()});
    ExitCorrupted(w);
  }
}

// The values of a configuration section, in file order.
std::vector<std::string> SectionValues(const IniFile& file, const char* section) {
  std::vector<std::string> values;
  for (const std::string& key : file.ReadSection(section)) values.push_back(file.ReadString(section, key, ""));
  return values;
}

void ReadPageFlags(Wizard& w) {
  const SetupConfig& c = w.Config();
  bool* enabled = w.state.PageEnabled;
  enabled[1] = w.C(kIdComboLng).Items().size() > 1;
  // Pages 2 to 9 each have their switch, DialogWelcome to DialogFinish in
  // page order.
  static_assert(static_cast<int>(SetupKey::DialogFinish) - static_cast<int>(SetupKey::DialogWelcome) == 7);
  for (int page = 2; page <= 9; ++page)
    enabled[page] = c.Flag(static_cast<SetupKey>(static_cast<int>(SetupKey::DialogWelcome) + page - 2));
}

void Offer(Control& box) {
  box.SetVisible(true);
  box.SetChecked(true);
}

// The desktop and Quick Launch boxes are offered when a shortcut goes there.
void OfferShortcutOptions(Wizard& w) {
  for (const std::string& line : SectionValues(w.Config(), setup_section::kShortcuts)) {
    // "Desktop>" stands for both <Desktop> and <CommonDesktop>.
    if (line.find("Desktop>") != std::string::npos) Offer(w.C(kIdCheckBox3));
    if (line.find("<QuickLaunch>") != std::string::npos) Offer(w.C(kIdCheckBox4));
  }
}

// The association box names the extension of the first association line.
void OfferAssociationOption(Wizard& w) {
  if (!w.Config().SectionExists(setup_section::kExtensions)) return;
  const std::string line = w.Config().ReadString(setup_section::kExtensions, "0", "");
  const std::size_t end = line.find("*?");
  const std::string extension = end == std::string::npos ? std::string() : line.substr(0, end);
  Control& box = w.C(kIdCheckBox5);
  box.SetText(w.Formatted("ShortcutsFolder", 6, "." + extension));
  Offer(box);
}

// The destination: the command line's in place of InstallationPath.
void PrepareDestination(Wizard& w) {
  w.C(kIdEdit1).SetText(w.command.destination ? *w.command.destination
                                              : w.macros.Expand(w.Config().InstallationPath()));
}

}  // namespace

void ExitCorrupted(Wizard& w) {
  w.platform.dialogs.MessageBox(nullptr, "The setup file is corrupted.", "Error", mb::kOk | mb::kIconError);
  w.EndProcess(exit_code::kEndedBeforeInstall);
}

void RunStartup(Wizard& w) {
  Platform& p = w.platform;
  w.command = ReadSetupCommand(p.process.Arguments(), p.process.CommandLine());
  w.state.FirstActivation = true;
  w.workFolder.emplace(p.files, p.process.TempFolder(), p.process.ClockSeed());
  // Made before anything is unpacked, so that nobody else can have put or
  // changed a file in it. No language text is unpacked yet: the message
  // is English.
  if (!w.workFolder->Create()) {
    p.log.Write({"Work folder: none could be created in ", p.process.TempFolder(), " (",
                 DecimalText(WorkFolder::kMaxTries), " names tried)"});
    p.dialogs.MessageBox(nullptr, "Setup cannot create its temporary folder in " + p.process.TempFolder() + ".",
                         "Error", mb::kOk | mb::kIconError);
    w.EndProcess(exit_code::kEndedBeforeInstall);
  }
  p.log.Write({"Work folder: ", w.workFolder->Path()});
  UnpackPackage(w);

  w.config.emplace(p.profile, w.WorkPath(package_format::kSetupIni));
  w.appTitle = Concat({w.macros.Resolve("<AppName>"), " ", w.macros.Resolve("<AppVersion>")});
  w.userVariables.clear();
  DiscoverLanguages(w);

  if (!w.command.noPrerequisites &&
      RunPrerequisiteChecks(PrerequisiteParts{p, w.macros, w.Config(), *w.language, w.appTitle}) ==
          PrerequisiteOutcome::EndSetup)
    w.EndProcess(exit_code::kEndedBeforeInstall);

  for (const std::string& line : SectionValues(w.Config(), setup_section::kCommands))
    if (!RunCommandLine(p, w.macros, CommandStage::Startup, line, nullptr)) w.state.StartupErrors = true;
  for (const std::string& line : SectionValues(w.Config(), setup_section::kVariables))
    if (!DefineVariable(p, w.macros, line, w.userVariables)) w.state.StartupErrors = true;

  ReadPageFlags(w);
  PrepareDestination(w);
  w.state.UninstallEnabled = w.Config().Uninstall();
  FillProgramGroups(p, w.macros, w.Config(), w.C(kIdComboBox1));
  HandleEarlierInstallation(w);
  OfferShortcutOptions(w);
  OfferAssociationOption(w);

  if (w.Config().SilentInstall() || w.command.silent) RunSilentInstall(w);
}

void RunSilentInstall(Wizard& w) {
  w.state.Silent = true;
  // The window is never shown. A message box of the run activates its
  // hidden owner when it closes; that must not start the pages.
  w.state.FirstActivation = false;
  try {
    w.installer.Run(InstallRunParts{w.platform, w.macros, w.Config(), *w.language, w.state, w.controls,
                                    w.workFolder->Path()});
  } catch (const Error&) {
    w.EndProcess(exit_code::kInstallStopped);
  }
  w.EndProcess(CompletedExitCode(w.state));
}

}  // namespace qz
