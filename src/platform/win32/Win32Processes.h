/*
 * Declares the Win32 process listing and WOW64 query behind IProcessQueries.
 */
#pragma once
#include "platform/Processes.h"

namespace qz {

class Win32ProcessQueries : public IProcessQueries {
 public:
  std::optional<std::vector<ProcessEntry>> Snapshot() override;
  Wow64Answer IsWow64Process() override;
};

}  // namespace qz
