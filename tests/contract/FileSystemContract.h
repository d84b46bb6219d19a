#pragma once
// What the program relies on from the file system, as one table that runs
// against the in-memory file system (natively) and the real one (under
// Wine): attributes, read-only files, sharing, error codes and the order in
// which a folder is listed. Every case works inside `folder`, which exists
// and is empty.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "contract/Side.h"
#include "platform/FileSystem.h"

namespace qz::contract {

inline OpenMode Mode(std::uint32_t access, std::uint32_t share, std::uint32_t disposition) {
  return OpenMode{access, share, disposition, file_attr::kNormal};
}

inline FileHandle MakeFile(IFileSystem& files, const std::string& path, const std::string& bytes) {
  const FileHandle file = files.Open(path, Mode(file_access::kWrite, 0, file_disposition::kCreateAlways));
  if (file != kInvalidFile) {
    files.Write(file, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    files.Close(file);
  }
  return file;
}

inline std::vector<std::string> Names(const std::vector<DirEntry>& entries) {
  std::vector<std::string> names;
  for (const DirEntry& entry : entries) names.push_back(entry.name);
  return names;
}

// Wine departs in two ways: a file always keeps its archive mark, and a
// read-only file opens for writing when the host user may write it (root
// may), so that row is Windows' alone.
inline void FileSystemBehavesAsWindows(IFileSystem& files, const std::string& folder, Side side) {
  const std::uint32_t kept = side == Side::Wine ? file_attr::kArchive : 0;
  using namespace file_error;
  const std::string a = folder + "\\a.txt", sub = folder + "\\Sub";
  const std::uint32_t read = file_access::kRead, write = file_access::kWrite;

  // Folders: one at a time, an existing one fails.
  EXPECT_TRUE(files.CreateDirectory(sub));
  EXPECT_FALSE(files.CreateDirectory(sub));
  EXPECT_EQ(files.LastError(), kAlreadyExists);
  EXPECT_FALSE(files.CreateDirectory(folder + "\\Missing\\Deep"));
  EXPECT_EQ(files.LastError(), kPathNotFound);
  EXPECT_TRUE(files.DirectoryExists(folder + "\\SUB"));
  EXPECT_EQ(files.GetAttributes(sub), file_attr::kDirectory);

  // A new file is marked for archiving; reading stops at its end.
  ASSERT_NE(MakeFile(files, a, "hello"), kInvalidFile);
  EXPECT_EQ(files.GetAttributes(folder + "\\A.TXT"), file_attr::kArchive);
  EXPECT_TRUE(files.FileExists(a));
  // Names are found without regard to case, the code page's accented
  // letters too.
  ASSERT_NE(MakeFile(files, folder + "\\\xE4.txt", "umlaut"), kInvalidFile);
  EXPECT_TRUE(files.FileExists(folder + "\\\xC4.TXT"));
  EXPECT_TRUE(files.DeleteFile(folder + "\\\xC4.TXT"));
  EXPECT_FALSE(files.FileExists(folder + "\\\xE4.txt"));
  EXPECT_FALSE(files.FileExists(sub));
  EXPECT_FALSE(files.DirectoryExists(a));
  FileHandle file = files.Open(a, Mode(read | write, 0, file_disposition::kOpenExisting));
  ASSERT_NE(file, kInvalidFile);
  char buffer[16];
  EXPECT_EQ(files.Read(file, buffer, sizeof buffer), 5);
  EXPECT_EQ(files.Read(file, buffer, sizeof buffer), 0);
  EXPECT_EQ(files.Size(file), 5);
  EXPECT_EQ(files.Seek(file, -1, SeekOrigin::Begin), -1);
  EXPECT_EQ(files.LastError(), kNegativeSeek);
  // Cutting at the position, shorter and longer (the new bytes are zeros).
  EXPECT_EQ(files.Seek(file, 2, SeekOrigin::Begin), 2);
  EXPECT_TRUE(files.Truncate(file));
  EXPECT_EQ(files.Seek(file, 4, SeekOrigin::Begin), 4);
  EXPECT_TRUE(files.Truncate(file));
  EXPECT_EQ(files.Size(file), 4);
  EXPECT_EQ(files.Seek(file, 0, SeekOrigin::Begin), 0);
  EXPECT_EQ(files.Read(file, buffer, sizeof buffer), 4);
  EXPECT_EQ(std::string(buffer, 4), std::string("he\0\0", 4));
  EXPECT_TRUE(files.Close(file));

  // Paths as Windows reads them: "/", "." and trailing dots; a folder is no
  // file to write.
  ASSERT_NE(MakeFile(files, folder + "/Sub/./dots.txt..", "d"), kInvalidFile);
  EXPECT_TRUE(files.FileExists(sub + "\\dots.txt"));
  EXPECT_TRUE(files.DeleteFile(folder + "\\Sub\\..\\Sub\\dots.txt"));
  EXPECT_EQ(files.Open(sub + "\\.", Mode(write, 0, file_disposition::kCreateAlways)), kInvalidFile);
  EXPECT_EQ(files.LastError(), kAccessDenied);

  // Opening: what must or must not exist.
  EXPECT_EQ(files.Open(a, Mode(write, 0, file_disposition::kCreateNew)), kInvalidFile);
  EXPECT_EQ(files.LastError(), kFileExists);
  EXPECT_EQ(files.Open(folder + "\\none.txt", Mode(read, 0, file_disposition::kOpenExisting)), kInvalidFile);
  EXPECT_EQ(files.LastError(), kFileNotFound);
  EXPECT_EQ(files.Open(folder + "\\none\\x.txt", Mode(write, 0, file_disposition::kCreateAlways)), kInvalidFile);
  EXPECT_EQ(files.LastError(), kPathNotFound);
  EXPECT_EQ(files.GetAttributes(folder + "\\none.txt"), std::nullopt);

  // Attributes: read-only and hidden are kept; none at all reads as normal.
  EXPECT_TRUE(files.SetAttributes(a, file_attr::kReadOnly | file_attr::kHidden));
  EXPECT_EQ(files.GetAttributes(a), file_attr::kReadOnly | file_attr::kHidden | kept);
  // A read-only file opens for reading only and cannot be deleted.
  if (side == Side::Windows) {
    EXPECT_EQ(files.Open(a, Mode(write, 0, file_disposition::kOpenExisting)), kInvalidFile);
    EXPECT_EQ(files.LastError(), kAccessDenied);
  }
  EXPECT_FALSE(files.DeleteFile(a));
  EXPECT_EQ(files.LastError(), kAccessDenied);
  file = files.Open(a, Mode(read, file_share::kRead, file_disposition::kOpenExisting));
  EXPECT_NE(file, kInvalidFile);
  files.Close(file);
  EXPECT_TRUE(files.SetAttributes(a, 0));
  EXPECT_EQ(files.GetAttributes(a), side == Side::Wine ? file_attr::kArchive : file_attr::kNormal);

  // Sharing: an open file cannot be deleted, nor opened in a way that its
  // handle does not share.
  file = files.Open(a, Mode(read, file_share::kRead, file_disposition::kOpenExisting));
  ASSERT_NE(file, kInvalidFile);
  EXPECT_FALSE(files.DeleteFile(a));
  EXPECT_EQ(files.LastError(), kSharingViolation);
  EXPECT_EQ(files.Open(a, Mode(write, file_share::kRead | file_share::kWrite, file_disposition::kOpenExisting)),
            kInvalidFile);
  EXPECT_EQ(files.LastError(), kSharingViolation);
  EXPECT_EQ(files.Open(a, Mode(read, 0, file_disposition::kOpenExisting)), kInvalidFile)
      << "a second handle must share what the first one does";
  EXPECT_EQ(files.LastError(), kSharingViolation);
  const FileHandle second = files.Open(a, Mode(read, file_share::kRead, file_disposition::kOpenExisting));
  EXPECT_NE(second, kInvalidFile);
  files.Close(second);
  files.Close(file);

  // Removing: a folder must be empty, a file must exist.
  ASSERT_NE(MakeFile(files, sub + "\\inner.txt", "x"), kInvalidFile);
  EXPECT_FALSE(files.RemoveDirectory(sub));
  EXPECT_EQ(files.LastError(), kDirNotEmpty);
  EXPECT_TRUE(files.DeleteFile(sub + "\\inner.txt"));
  EXPECT_FALSE(files.DeleteFile(sub + "\\inner.txt"));
  EXPECT_EQ(files.LastError(), kFileNotFound);

  // Renaming never replaces: not over a file or a folder; an open file
  // stays where it is; a read-only file goes with its attributes.
  ASSERT_NE(MakeFile(files, folder + "\\r1.txt", "one"), kInvalidFile);
  ASSERT_NE(MakeFile(files, folder + "\\r2.txt", "two"), kInvalidFile);
  EXPECT_FALSE(files.RenameFile(folder + "\\r1.txt", folder + "\\R2.TXT"));
  EXPECT_EQ(files.LastError(), kAlreadyExists);
  EXPECT_FALSE(files.RenameFile(folder + "\\r1.txt", sub));
  EXPECT_EQ(files.LastError(), kAlreadyExists);
  file = files.Open(folder + "\\r1.txt", Mode(read, file_share::kRead, file_disposition::kOpenExisting));
  EXPECT_FALSE(files.RenameFile(folder + "\\r1.txt", folder + "\\r3.txt"));
  EXPECT_EQ(files.LastError(), kSharingViolation);
  files.Close(file);
  EXPECT_TRUE(files.SetAttributes(folder + "\\r1.txt", file_attr::kReadOnly));
  EXPECT_TRUE(files.RenameFile(folder + "\\r1.txt", folder + "\\r3.txt"));
  EXPECT_FALSE(files.FileExists(folder + "\\r1.txt"));
  EXPECT_TRUE(files.GetAttributes(folder + "\\r3.txt").value_or(0) & file_attr::kReadOnly);
  EXPECT_FALSE(files.RenameFile(folder + "\\r1.txt", folder + "\\r4.txt"));
  EXPECT_EQ(files.LastError(), kFileNotFound);
  EXPECT_TRUE(files.SetAttributes(folder + "\\r3.txt", 0));
  EXPECT_TRUE(files.DeleteFile(folder + "\\r2.txt"));
  EXPECT_TRUE(files.DeleteFile(folder + "\\r3.txt"));

  // Listing: "." and "..", then every name in the order of its capitals,
  // folders among files.
  for (const char* name : {"b.lng", "Zeta.lng", "a10.lng", "A2.lng", "_x.lng", "a1.lng"})
    ASSERT_NE(MakeFile(files, folder + "\\" + name, name), kInvalidFile);
  EXPECT_EQ(Names(files.List(folder + "\\*.*")),
            (std::vector<std::string>{".", "..", "a.txt", "a1.lng", "a10.lng", "A2.lng", "b.lng", "Sub", "Zeta.lng",
                                      "_x.lng"}));
  EXPECT_EQ(Names(files.List(folder + "\\*.lng")),
            (std::vector<std::string>{"a1.lng", "a10.lng", "A2.lng", "b.lng", "Zeta.lng", "_x.lng"}));
  for (const DirEntry& entry : files.List(folder + "\\S*")) {
    EXPECT_EQ(entry.name, "Sub");
    EXPECT_EQ(entry.attributes, file_attr::kDirectory);
  }
  EXPECT_TRUE(files.RemoveDirectory(sub));
}

// Free space, as the destination page asks for it: by the root of the
// first letter of the path typed, whatever that letter is. `drive` exists,
// `missing` is no drive.
inline void FreeSpaceBehavesAsWindows(IFileSystem& files, char drive, char missing) {
  const char lower = static_cast<char>(drive - 'A' + 'a');
  EXPECT_GT(files.FreeBytes(std::string(1, drive) + ":\\"), 0);
  EXPECT_GT(files.FreeBytes(std::string(1, lower) + ":\\"), 0);
  EXPECT_EQ(files.FreeBytes(std::string(1, missing) + ":\\"), 0);
  // A path that starts with no letter: a share, a relative path, a blank.
  for (const char* root : {"\\:\\", "1:\\", " :\\", ".:\\"}) EXPECT_EQ(files.FreeBytes(root), 0) << root;
}

// What the uninstaller relies on: a file marked for deletion at restart
// stays until then (the process has the rights, as the setup program and
// the uninstaller have), and a path in long names is its own long form.
inline void RestartDeletionAndLongPathsAsWindows(IFileSystem& files, const std::string& folder) {
  const std::string a = folder + "\\marked.txt";
  ASSERT_NE(MakeFile(files, a, "x"), kInvalidFile);
  EXPECT_TRUE(files.DeleteAtRestart(a));
  EXPECT_TRUE(files.FileExists(a)) << "it goes at the restart, not now";
  EXPECT_TRUE(files.CreateDirectory(folder + "\\Empty"));
  EXPECT_TRUE(files.DeleteAtRestart(folder + "\\Empty"));
  EXPECT_TRUE(files.DirectoryExists(folder + "\\Empty"));

  EXPECT_EQ(files.LongPath(folder + "\\Missing Folder\\file.txt"), folder + "\\Missing Folder\\file.txt");
  const std::string longForm = files.LongPath(a);
  EXPECT_EQ(longForm.size(), a.size());
  for (std::size_t i = 0; i < a.size() && i < longForm.size(); ++i)
    EXPECT_EQ(std::tolower(static_cast<unsigned char>(longForm[i])), std::tolower(static_cast<unsigned char>(a[i])))
        << longForm;
}

}  // namespace qz::contract
