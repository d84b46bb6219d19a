// A child process for the process-identity and private-folder tests; the
// tests start it with their own (elevated) token or its limited twin.
//
//   qzidentify.exe identify HANDLE REPORT   what HANDLE (a value inherited
//       from the parent) names: "id|image|elevated", or "none"; then
//       "|self-elevated|parent-id"
//   qzidentify.exe mkdir PATH REPORT        CreatePrivateDirectory(PATH):
//       "1|SDDL of its access list" or "0|error"
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../AccessList.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32System.h"

namespace {

bool WriteReport(const char* path, const std::string& text) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  std::fwrite(text.data(), 1, text.size(), file);
  return std::fclose(file) == 0;
}

using qzt::AccessList;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string mode = argv[1];
  qz::Win32ProcessProof process;
  if (mode == "identify") {
    const auto handle = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const std::optional<qz::ProcessIdentity> identity = process.IdentifyProcessHandle(handle);
    std::string report = identity ? std::to_string(identity->id) + "|" + identity->image + "|" +
                                        (identity->elevated ? "1" : "0")
                                  : "none";
    report += "|" + std::string(process.Elevated() ? "1" : "0") + "|" + std::to_string(process.ParentProcessId());
    return WriteReport(argv[3], report) ? 0 : 3;
  }
  if (mode == "mkdir") {
    qz::Win32FileSystem files;
    const bool made = files.CreatePrivateDirectory(argv[2]);
    const std::string report = made ? "1|" + AccessList(argv[2]) : "0|" + std::to_string(GetLastError());
    return WriteReport(argv[3], report) ? 0 : 3;
  }
  return 2;
}
