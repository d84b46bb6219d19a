#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace qz {

class IFileSystem;
class IProfile;

// The list sections of the uninstall record that the uninstaller reads.
enum class RecordList : std::size_t {
  ExecBeforeUninstall,
  ActiveX,
  TypeLibrary,
  Fonts,
  ScreenSaver,
  Wallpaper,
  Environment,
  INIValues,
  RegistryValues,
  RegistryKeys,
  Files,
  Folders,
  ExecAfterUninstall,
};
inline constexpr std::size_t kRecordListCount = 13;
// The section's name in the record.
const char* RecordListName(RecordList list);

// The uninstall record (Uninstall.ini of the installation folder), read
// whole before anything is changed, since it goes with the installation.
struct InstallationRecord {
  enum class State {
    Read,
    Missing,  // no such file
    Damaged,  // no installation folder in [General]: not a record the setup program wrote
  };
  State state = State::Missing;
  std::string path;

  // [Messages] 0 to 6, line breaks ("%n") made real; empty when missing.
  std::array<std::string, 7> messages;
  // [General].
  std::string appName;
  std::string installDir;
  std::string mainExecutable;
  std::string uninstallUrl;
  bool admin = false;
  bool force = false;
  bool restart = false;

  // The entries of each list section in the order of the file, which is
  // the order they were added in: the newest last.
  std::array<std::vector<std::string>, kRecordListCount> lists;

  const std::vector<std::string>& List(RecordList list) const { return lists[static_cast<std::size_t>(list)]; }
  // A message of the record, or the uninstaller's own English text for it
  // when the record lacks it.
  std::string Message(int key) const;
};

// The keys of the [Messages] texts.
namespace record_message {
inline constexpr int kTitle = 0;
inline constexpr int kConfirm = 1;
inline constexpr int kRemoved = 2;
inline constexpr int kVisitPage = 3;
inline constexpr int kCloseApplication = 4;
inline constexpr int kRestart = 5;
inline constexpr int kAdminNeeded = 6;
}  // namespace record_message

// Reads the record through the profile functions. Each list section is read
// whole in one call, its entries in the order the file lists them, so that
// numbering gaps and keys out of order lose nothing and a record of many
// thousand entries is not read key by key.
InstallationRecord ReadInstallationRecord(IFileSystem& files, IProfile& profile, const std::string& path);

}  // namespace qz
