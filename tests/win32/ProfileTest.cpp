// The profile contract against the real profile functions: Wine's answers.
#include "TestSupport.h"
#include "contract/ProfileContract.h"
#include "platform/win32/Win32Profile.h"

namespace {

// Gives the profile contracts their view of the files on disk through the test helpers; Get
// answers nullopt for a file that does not exist, so a contract can tell a missing file from an
// empty one.
class RealProfileFiles : public qz::contract::ProfileFiles {
 public:
  void Put(const std::string& path, const std::string& bytes) override { qzt::WriteBytes(path, bytes); }
  std::optional<std::string> Get(const std::string& path) override {
    if (!qzt::FileExists(path)) return std::nullopt;
    return qzt::ReadBytes(path);
  }
};

// The sandbox fixture supplies Root(), the folder handed to every contract below.
class Win32ProfileContract : public qzt::SandboxTest {};

// Each test builds its own Win32Profile and file view and runs one contract; only the two reading
// contracts take Side::Wine, while the writing, deleting, release and long-list ones take no side.
TEST_F(Win32ProfileContract, ReadsAsWineDoes) {
  qz::Win32Profile profile;
  RealProfileFiles files;
  qz::contract::ProfileReadsAsWindows(profile, files, Root(), qz::contract::Side::Wine);
}

TEST_F(Win32ProfileContract, ReadsASectionWholeAsKeyByKey) {
  qz::Win32Profile profile;
  RealProfileFiles files;
  qz::contract::SectionEntriesReadAsEachKey(profile, files, Root(), qz::contract::Side::Wine);
}

TEST_F(Win32ProfileContract, WritesAsWindows) {
  qz::Win32Profile profile;
  RealProfileFiles files;
  qz::contract::ProfileWritesAsWindows(profile, files, Root());
}

TEST_F(Win32ProfileContract, WritesASectionWhole) {
  qz::Win32Profile profile;
  RealProfileFiles files;
  qz::contract::SectionsWrittenWhole(profile, files, Root());
}

TEST_F(Win32ProfileContract, DeletesAsWindows) {
  qz::Win32Profile profile;
  RealProfileFiles files;
  qz::contract::ProfileDeletesAsWindows(profile, files, Root());
}

TEST_F(Win32ProfileContract, ReleaseWritesNothing) {
  qz::Win32Profile profile;
  RealProfileFiles files;
  qz::contract::ReleaseWritesNothing(profile, files, Root());
}

TEST_F(Win32ProfileContract, ListsLongSectionsWhole) {
  qz::Win32Profile profile;
  RealProfileFiles files;
  qz::contract::LongKeyListsReadWhole(profile, files, Root());
}

}  // namespace
