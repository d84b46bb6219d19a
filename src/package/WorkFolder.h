#pragma once
#include <cstdint>
#include <string>

namespace qz {

class IFileSystem;

// Deletes a folder of the program's own with everything in it: its files
// (read-only ones too), its subfolders (links removed, not followed). What
// cannot be deleted (a file still open) stays, silently, with the folders
// above it.
void RemoveFolderTree(IFileSystem& files, const std::string& folder);

// The temporary folder into which the package's support files and the
// scratch cabinets go: <TempDir>\QZTMP and three random digits (the
// temporary folder without its trailing "\", as <TempDir> gives it); with
// another prefix and count of digits, any folder of a program's own there.
// It is made new, with an access list that keeps out who may not change the
// program (IFileSystem::CreatePrivateDirectory).
class WorkFolder {
 public:
  static constexpr int kMaxTries = 20;

  WorkFolder(IFileSystem& files, std::string tempFolder, std::uint32_t seed, const char* prefix = "QZTMP",
             int digits = 3);

  // The current name; a new one is drawn when creating fails.
  const std::string& Path() const { return path_; }
  bool Created() const { return created_; }

  // Creates the folder. A name that exists already (a folder, a file, a
  // link) is never used or touched: new digits are drawn, up to kMaxTries
  // names in all.
  bool Create();

  // Deletes the folder with everything in it (RemoveFolderTree). Only a
  // folder this object created is touched.
  void Remove();

 private:
  void DrawName();

  IFileSystem& files_;
  std::string tempFolder_;
  std::uint32_t random_;  // state of the digit generator
  const char* prefix_;
  int digits_;
  std::string path_;
  bool created_ = false;
};

}  // namespace qz
