#pragma once
#include <string>

#include "platform/Log.h"

namespace qz {

// The log file: UTF-8 with a byte-order mark, CRLF lines, each written
// through to the system as it comes. Shared for reading and writing, so that
// another process of the program can add to the same file while this one
// holds it.
class Win32Log : public ILog {
 public:
  Win32Log() = default;
  Win32Log(const Win32Log&) = delete;
  Win32Log& operator=(const Win32Log&) = delete;
  ~Win32Log() override;

  std::string Start(const LogRequest& request, const std::string& tempFolder, const char* kind) override;
  void Line(std::string_view text) override;
  std::string Path() const override { return path_; }

 private:
  // Creates "<kind> Log <date> #NNN.txt" in the folder with the first free
  // number; its path, or empty when none can be created.
  std::string CreateNew(const std::string& folder, const char* kind);
  bool OpenWith(const std::string& path, unsigned long disposition);
  void WriteBytes(const std::string& bytes);
  void* file_ = nullptr;
  std::string path_;
};

// The local time now.
LogTime LocalLogTime();

}  // namespace qz
