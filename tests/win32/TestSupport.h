#pragma once
// Helpers of the Win32 tests: where the fixtures and the corpus are, a fresh
// sandbox folder per test, and plain file operations on the real system.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Shell.h"
#include "platform/win32/Win32CabinetLibrary.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32SystemQueries.h"

namespace qzt {

struct TestConfig {
  std::string exePath;   // this test program
  std::string fixtures;  // the cabinets made by make-fixtures.sh
  std::string corpus;    // the public cabinet corpus; empty when not found
  bool display = false;  // --display: the run has a display, so windows can be made
};
TestConfig& Config();

std::string FixturePath(const std::string& name);
// The corpus path of a file ("generated\\attribs.cab"), or "" (then the
// calling test is skipped with a message) when the corpus is absent.
std::string CorpusPath(const std::string& relative);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
std::uint32_t Attributes(const std::string& path);  // INVALID_FILE_ATTRIBUTES when absent
std::string Md5Hex(const std::string& bytes);
std::string Lower(std::string text);

// Every entry below root, relative, sorted; folders end with "\".
std::vector<std::string> ListTree(const std::string& root);
// Deletes a tree, clearing read-only first; true when it is gone.
bool RemoveTree(const std::string& root);

// The shell that the setup program leaves unused: it records, never opens.
struct RecordingShell : qz::IShell {
  std::vector<std::string> opened;
  bool OpenFile(const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  bool Execute(qz::WindowHandle, const std::string&, const std::string& file, const std::string&, const std::string&,
               int) override {
    opened.push_back(file);
    return true;
  }
  std::uint32_t LastError() override { return 0; }
};

// A fresh folder under the Wine user's temp folder for each test, removed
// again when the test passed (kept for a look when it failed).
class SandboxTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string Path(const std::string& relative) const { return root_ + "\\" + relative; }
  const std::string& Root() const { return root_; }
  // A folder below the sandbox, created.
  std::string Folder(const std::string& relative);

  qz::Win32FileSystem files_;
  qz::Win32CabinetLibrary cabinets_;
  RecordingShell shell_;
  qz::Win32SystemQueries system_;

 private:
  std::string root_;
};

}  // namespace qzt
