#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CabinetLibrary.h"

namespace qz::test {

class MemoryFileSystem;

// A cabinet in a small format of the tests' own, written to the memory
// file system; FakeCabinetLibrary reads it back the way the system's
// library reads a real cabinet, and sends the same notifications.
struct FakeEntry {
  // A fixed underlying type: a damaged cabinet cannot make a value of it
  // undefined, and the reader refuses any number outside these three.
  enum Kind : std::uint8_t { Whole, ContinuesIntoNext, ContinuedFromPrevious };
  std::string name;
  std::string data;
  std::uint16_t attributes = 0x20;  // 0x40: run after extraction
  std::uint16_t date = 0x5A8C;  // 2025-04-12
  std::uint16_t time = 0x6000;  // 12:00:00
  Kind kind = Whole;
};

struct FakeCabinet {
  std::string next;  // file name of the next cabinet of the set, or empty
  std::vector<FakeEntry> entries;
  std::string Serialize() const;
};

class FakeCabinetLibrary : public ICabinetLibrary {
 public:
  explicit FakeCabinetLibrary(MemoryFileSystem& files) : files_(files) {}

  FdiContext Create(FdiErrorRecord& errors) override;
  bool Copy(FdiContext context, const std::string& cabinetName, const std::string& cabinetFolder,
            IFdiNotifySink& sink, void* userData) override;
  bool Destroy(FdiContext context) override;
  void LendFile(const std::string& path, FileHandle file) override {
    loanPath_ = path;
    loan_ = file;
  }
  std::uint32_t LastOsError() const override { return lastOsError_; }
  void SetLastOsError(std::uint32_t code) override { lastOsError_ = code; }
  std::string SystemErrorText(std::uint32_t code) override { return "System error " + std::to_string(code); }

  int creates = 0;
  int destroys = 0;
  bool failBinding = false;
  bool failDestroy = false;
  std::vector<std::string> passes;  // cabinet names in FDICopy order
  int lentOpens = 0;                 // opens of a cabinet that took the lent handle
  // Next-cabinet paths written into the library's buffer without their NUL
  // inside it, or past it: each is a write the real library would not survive.
  int bufferOverruns = 0;

 private:
  bool Fail(int code);
  MemoryFileSystem& files_;
  FdiErrorRecord* errors_ = nullptr;
  std::uint32_t lastOsError_ = 0;
  int context_ = 0;
  std::string loanPath_;
  FileHandle loan_ = kInvalidFile;
};

}  // namespace qz::test
