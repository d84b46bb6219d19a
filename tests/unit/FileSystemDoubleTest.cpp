/*
 * Runs the shared file-system contracts against the in-memory double, so that it behaves as the
 * Windows side does. The contracts cover ordinary operations in a seeded folder, free space with
 * drive C set to 5,000,000,000 bytes and drive Q given none, and deletion at restart with long
 * paths.
 */
#include <gtest/gtest.h>

#include "contract/FileSystemContract.h"
#include "doubles/MemoryFileSystem.h"

namespace qz {
namespace {

TEST(FileSystemDouble, BehavesAsWindows) {
  test::MemoryFileSystem files;
  files.AddFolder("C:\\Contract");
  contract::FileSystemBehavesAsWindows(files, "C:\\Contract", contract::Side::Windows);
}

TEST(FileSystemDouble, FreeSpaceAsWindows) {
  test::MemoryFileSystem files;
  files.freeBytes['C'] = 5'000'000'000;
  contract::FreeSpaceBehavesAsWindows(files, 'C', 'Q');
}

TEST(FileSystemDouble, DeletesAtRestartAndLongPathsAsWindows) {
  test::MemoryFileSystem files;
  files.AddFolder("C:\\Contract");
  contract::RestartDeletionAndLongPathsAsWindows(files, "C:\\Contract");
}

}  // namespace
}  // namespace qz
