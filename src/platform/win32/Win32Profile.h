/*
 * Declares the Win32 reader and writer of private profile files behind IProfile. Reads take buffer
 * sizes and limits from the caller; writes report whether they worked and, on failure, keep the
 * system error for LastError.
 */
#pragma once
#include "platform/Profile.h"

namespace qz {

class Win32Profile : public IProfile {
 public:
  std::optional<std::string> ReadString(const std::string& file, const std::string& section, const std::string& key,
                                        std::size_t bufferSize) override;
  std::vector<std::string> ReadKeys(const std::string& file, const std::string& section,
                                    std::size_t bufferSize) override;
  std::vector<ProfileEntry> ReadEntries(const std::string& file, const std::string& section, std::size_t valueSize,
                                        std::size_t listLimit) override;
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) override;
  bool WriteSection(const std::string& file, const std::string& section,
                    const std::vector<ProfileEntry>& entries) override;
  bool DeleteKey(const std::string& file, const std::string& section, const std::string& key) override;
  void Release(const std::string& file) override;
  std::uint32_t LastError() override { return lastError_; }

 private:
  // Keeps the thread's last error when a write failed; the write's result.
  bool Kept(bool written);

  // Set only when a string write, section write or key deletion fails, so it holds the latest
  // failure's code; reads and Release leave it as it is, and it starts at 0.
  std::uint32_t lastError_ = 0;
};

}  // namespace qz
