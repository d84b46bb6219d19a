// The file-system contract against the real file functions.
#include "TestSupport.h"
#include "contract/FileSystemContract.h"

namespace {

class Win32FileSystemContract : public qzt::SandboxTest {};

TEST_F(Win32FileSystemContract, BehavesAsTheContractSays) {
  qz::contract::FileSystemBehavesAsWindows(files_, Folder("contract"), qz::contract::Side::Wine);
}

}  // namespace
