// The file-system contract against the real file functions.
#include <windows.h>

#include "TestSupport.h"
#include "contract/FileSystemContract.h"

namespace {

class Win32FileSystemContract : public qzt::SandboxTest {};

TEST_F(Win32FileSystemContract, BehavesAsTheContractSays) {
  qz::contract::FileSystemBehavesAsWindows(files_, Folder("contract"), qz::contract::Side::Wine);
}

TEST(Win32FreeSpaceContract, BehavesAsTheContractSays) {
  qz::Win32FileSystem files;
  const DWORD drives = GetLogicalDrives();
  char missing = 'Q';
  while (missing < 'Y' && (drives & (1u << (missing - 'A')))) ++missing;
  ASSERT_FALSE(drives & (1u << (missing - 'A'))) << "every drive letter from Q on is taken";
  qz::contract::FreeSpaceBehavesAsWindows(files, 'C', missing);
}

}  // namespace
