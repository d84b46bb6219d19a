#include "app/Form1.h"

#include "app/ControlIds.h"
#include "package/CabReader.h"
#include "package/PackageFormat.h"
#include "package/PackageLayout.h"
#include "package/PathText.h"

namespace qz {

namespace {

// Closes the program file on every way out of the unpacking block.
class ProgramFile {
 public:
  ProgramFile(IFileSystem& files, const std::string& path)
      : files_(files),
        handle_(files.Open(path, OpenMode{file_access::kRead, file_share::kRead | file_share::kWrite,
                                          file_disposition::kOpenExisting, file_attr::kNormal})) {
    if (handle_ == kInvalidFile) throw EPackage("cannot open the program file");
  }
  ~ProgramFile() { files_.Close(handle_); }
  ProgramFile(const ProgramFile&) = delete;
  ProgramFile& operator=(const ProgramFile&) = delete;
  FileHandle Handle() const { return handle_; }

 private:
  IFileSystem& files_;
  FileHandle handle_;
};

}  // namespace

TForm1::TForm1(Platform& platform) : platform_(platform) {}

void TForm1::CreateControls(IControlFactory& factory) {
  auto make = [&](ControlKind kind, int id, const char* name, Bounds bounds, const char* text, bool visible,
                  Control* parent) {
    return factory.Create(ControlSpec{kind, id, name, bounds, text, visible}, parent);
  };
  Panel1 = make(ControlKind::Panel, kIdPanel1, "Panel1", {0, 0, 500, 314}, "", true, nullptr);
  Image1 = make(ControlKind::Picture, kIdImage1, "Image1", {0, 0, 500, 314}, "", true, Panel1.get());
  Panel2 = make(ControlKind::Panel, kIdPanel2, "Panel2", {0, 0, 500, 314}, "", false, nullptr);
  Image2 = make(ControlKind::Picture, kIdImage2, "Image2", {1, 1, 498, 55}, "", true, Panel2.get());
  Separator = make(ControlKind::Separator, kIdSeparator, "Bevel1", {0, 314, 500, 2}, "", true, nullptr);
  BtnBack = make(ControlKind::Button, kIdBtnBack, "BtnBack", {256, 328, 75, 23}, "< &Back", false, nullptr);
  BtnNext = make(ControlKind::Button, kIdBtnNext, "BtnNext", {331, 328, 75, 23}, "&Next >", true, nullptr);
  BtnCancel = make(ControlKind::Button, kIdBtnCancel, "BtnCancel", {415, 328, 75, 23}, "Cancel", true, nullptr);
}

void TForm1::FormCreate() {
  firstActivation_ = true;
  workFolder_.emplace(platform_.files, platform_.process.TempFolder(), platform_.process.ClockSeed());
  UnpackPackage();
  setupConfigPath_ = JoinPath({workFolder_->Path(), package_format::kSetupIni});
}

void TForm1::UnpackPackage() {
  using namespace package_format;
  try {
    ProgramFile program(platform_.files, platform_.process.ProgramPath());
    payloadCursor_ = UnpackSupportCabinet(platform_.files, program.Handle(), *workFolder_);
    platform_.pump.ProcessMessages();
    {
      TSTCabReader reader(platform_.files, platform_.cabinets, platform_.shell);
      reader.Extract(JoinPath({workFolder_->Path(), kSupportCabinet}), workFolder_->Path(), 0);
      reader.Release();
    }
    platform_.pump.ProcessMessages();
    if (!Image1->LoadPicture(JoinPath({workFolder_->Path(), kWizardBitmap})) ||
        !Image2->LoadPicture(JoinPath({workFolder_->Path(), kHeaderBitmap})))
      throw EPackage("cannot load the wizard pictures");
  } catch (const std::exception&) {
    ExitCorrupted();
  }
}

void TForm1::ExitCorrupted() {
  platform_.dialogs.MessageBox(nullptr, "The setup file is corrupted.", "Error", mb::kOk | mb::kIconError);
  RemoveWorkFolder();
  platform_.process.Terminate(exit_code::kEndedBeforeInstall);
  __builtin_unreachable();  // Terminate never returns
}

void TForm1::RemoveWorkFolder() {
  if (workFolder_) workFolder_->Remove();
}

void TForm1::FormActivate() {
  if (!firstActivation_) return;
  firstActivation_ = false;
}

bool TForm1::FormCloseQuery() { return true; }

void TForm1::FormClose() { RemoveWorkFolder(); }

void TForm1::Clicked(int controlId) {
  if (controlId == kIdBtnCancel) platform_.windows.CloseForm();
}

}  // namespace qz
