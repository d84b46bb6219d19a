#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "install/WorkFolder.h"
#include "platform/Platform.h"

namespace qz {

// The wizard window: its controls under their form names, start-up, and
// the ways out of the program.
class TForm1 : public IFormEvents {
 public:
  static constexpr int kClientWidth = 500;
  static constexpr int kClientHeight = 362;

  explicit TForm1(Platform& platform);

  // IFormEvents
  void CreateControls(IControlFactory& factory) override;
  void FormCreate() override;
  void FormActivate() override;
  bool FormCloseQuery() override;
  void FormClose() override;
  void Clicked(int controlId) override;

  // The damaged-package way out: message, work folder removed, process ended.
  [[noreturn]] void ExitCorrupted();
  void RemoveWorkFolder();

  const WorkFolder& Work() const { return *workFolder_; }
  std::int32_t PayloadCursor() const { return payloadCursor_; }
  bool FirstActivation() const { return firstActivation_; }

  // Controls, by their form names.
  std::unique_ptr<Control> Panel1, Image1, Panel2, Image2, Separator, BtnBack, BtnNext, BtnCancel;

 private:
  void UnpackPackage();

  Platform& platform_;
  std::optional<WorkFolder> workFolder_;
  std::int32_t payloadCursor_ = 0;
  bool firstActivation_ = false;
  std::string setupConfigPath_;
};

}  // namespace qz
