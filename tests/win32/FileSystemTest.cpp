// The file-system contract against the real file functions.
#include <windows.h>

#include "TestSupport.h"
#include "contract/FileSystemContract.h"

namespace {

// Gives each test a sandbox folder and the real file system as files_.
class Win32FileSystemContract : public qzt::SandboxTest {};

TEST_F(Win32FileSystemContract, BehavesAsTheContractSays) {
  qz::contract::FileSystemBehavesAsWindows(files_, Folder("contract"), qz::contract::Side::Wine);
}

TEST(Win32FreeSpaceContract, BehavesAsTheContractSays) {
  qz::Win32FileSystem files;
  const DWORD drives = GetLogicalDrives();
  // Picks the first unused letter from Q on; bit 16 of the mask stands for Q. If Q to X are all
  // taken, the loop stops at 'Y' and the assert checks that one.
  char missing = 'Q';
  while (missing < 'Y' && (drives & (1u << (missing - 'A')))) ++missing;
  ASSERT_FALSE(drives & (1u << (missing - 'A'))) << "every drive letter from Q on is taken";
  qz::contract::FreeSpaceBehavesAsWindows(files, 'C', missing);
}

TEST_F(Win32FileSystemContract, DeletesAtRestartAndLongPathsAsTheContractSays) {
  qz::contract::RestartDeletionAndLongPathsAsWindows(files_, Folder("restart"));
}

// A short (8.3) name comes back in its long form.
TEST_F(Win32FileSystemContract, AShortNameIsMadeLong) {
  // The long names give the file an 8.3 short name that differs from them. The assert below checks
  // that the prefix really made one.
  const std::string folder = Folder("A long folder name");
  qzt::WriteBytes(folder + "\\a long file name.txt", "x");
  char shortPath[MAX_PATH];
  const DWORD length = GetShortPathNameA((folder + "\\a long file name.txt").c_str(), shortPath, MAX_PATH);
  ASSERT_GT(length, 0u);
  ASSERT_EQ(std::string(shortPath).find("a long file name"), std::string::npos) << shortPath;
  // Compared in lower case, since the long form may come back with other letter case.
  EXPECT_EQ(qzt::Lower(files_.LongPath(shortPath)), qzt::Lower(folder + "\\a long file name.txt"));
}

}  // namespace
