#pragma once
#include "platform/CabinetLibrary.h"

namespace qz {

// The system's cabinet.dll, bound by name on first use from the system
// folder and kept until the process ends.
class Win32CabinetLibrary : public ICabinetLibrary {
 public:
  FdiContext Create(FdiErrorRecord& errors) override;
  bool Copy(FdiContext context, const std::string& cabinetName, const std::string& cabinetFolder,
            IFdiNotifySink& sink, void* userData) override;
  bool Destroy(FdiContext context) override;
  void LendFile(const std::string& path, FileHandle file) override;
  std::uint32_t LastOsError() const override;
  void SetLastOsError(std::uint32_t code) override;
  std::string SystemErrorText(std::uint32_t code) override;
};

}  // namespace qz
