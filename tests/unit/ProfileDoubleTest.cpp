/*
 * Runs the shared profile contract checks against MemoryProfile, the in-memory double of the
 * Windows profile-file functions, so that the double behaves as the contract expects of Windows.
 * MemoryProfileFiles gives the contract raw access to the file bytes behind the profile, so it can
 * plant files and inspect what the double wrote. One extra test covers read-only files and short
 * key-list buffers.
 */
#include <gtest/gtest.h>

#include "contract/ProfileContract.h"
#include "doubles/MemoryFileSystem.h"
#include "doubles/MemoryProfile.h"

namespace qz {
namespace {

class MemoryProfileFiles : public contract::ProfileFiles {
 public:
  explicit MemoryProfileFiles(test::MemoryFileSystem& files) : files_(files) {}
  void Put(const std::string& path, const std::string& bytes) override { files_.AddFile(path, bytes); }
  std::optional<std::string> Get(const std::string& path) override {
    // An absent file is reported as nullopt, which lets the contract tell a missing file from an
    // empty one.
    if (!files_.FileExists(path)) return std::nullopt;
    return files_.Data(path);
  }

 private:
  test::MemoryFileSystem& files_;
};

// The contract's tables, each against a fresh double with its folder.
class ProfileDoubleContract : public ::testing::Test {
 protected:
  static constexpr const char* kFolder = "C:\\Profiles";
  // The folder must exist before the contract creates profile files in it.
  ProfileDoubleContract() { files.AddFolder(kFolder); }
  test::MemoryFileSystem files;
  test::MemoryProfile profile{files};
  MemoryProfileFiles access{files};
};

TEST_F(ProfileDoubleContract, ReadsAsWindows) {
  // Side::Windows tells the contract which side's readings to expect.
  contract::ProfileReadsAsWindows(profile, access, kFolder, contract::Side::Windows);
}

TEST_F(ProfileDoubleContract, ReadsASectionWholeAsKeyByKey) {
  contract::SectionEntriesReadAsEachKey(profile, access, kFolder, contract::Side::Windows);
}

TEST_F(ProfileDoubleContract, ReleaseWritesNothing) {
  contract::ReleaseWritesNothing(profile, access, kFolder);
}

TEST_F(ProfileDoubleContract, WritesASectionWhole) {
  contract::SectionsWrittenWhole(profile, access, kFolder);
}

TEST_F(ProfileDoubleContract, WritesAsWindows) { contract::ProfileWritesAsWindows(profile, access, kFolder); }

TEST_F(ProfileDoubleContract, ListsLongSectionsWhole) {
  contract::LongKeyListsReadWhole(profile, access, kFolder);
}

// The double's own extras: a read-only file is not written, and a key list
// that does not fit its buffer is cut as the system cuts it.
TEST(ProfileDouble, ReadOnlyFilesAndShortListBuffers) {
  test::MemoryFileSystem files;
  test::MemoryProfile profile(files);
  files.AddFile("C:\\P\\locked.ini", "[S]\r\nK=V\r\n", file_attr::kReadOnly);
  // The write fails, and the file keeps its bytes exactly.
  EXPECT_FALSE(profile.WriteString("C:\\P\\locked.ini", "S", "K", "W"));
  EXPECT_EQ(files.Data("C:\\P\\locked.ini"), "[S]\r\nK=V\r\n");
  files.AddFile("C:\\P\\list.ini", "[S]\r\nAlpha=1\r\nBeta=2\r\nGamma=3\r\n");
  // 12 characters fit "Alpha" and "Beta" with their zero terminators plus the list's final zero,
  // so "Gamma" is dropped.
  EXPECT_EQ(profile.ReadKeys("C:\\P\\list.ini", "S", 12), (std::vector<std::string>{"Alpha", "Beta"}));
  // With 10 characters only "Be" of the second key fits before the terminators.
  EXPECT_EQ(profile.ReadKeys("C:\\P\\list.ini", "S", 10), (std::vector<std::string>{"Alpha", "Be"}));
}

TEST_F(ProfileDoubleContract, DeletesAsWindows) {
  contract::ProfileDeletesAsWindows(profile, access, kFolder);
}

}  // namespace
}  // namespace qz
