/*
 * Starts the identity child process, under this process's own token or under the limited token
 * linked to it, and collects what it reports. RunIdentifyChild builds the command line through
 * IdentifyChildLine and appends the quoted report path. It starts the child through StartChild and
 * waits up to 60 seconds. It then returns the report file's bytes on exit code 0, or "(exit N)"
 * otherwise.
 */
#include "ChildSupport.h"

#include "TestSupport.h"

namespace qzt {

namespace {

// TOKEN_INFORMATION_CLASS value of TokenLinkedToken.
constexpr int kTokenLinkedToken = 19;

// Returns a primary token made from the token linked to this process's token, or nullptr when it
// can't be read. If DuplicateTokenEx fails, primary stays nullptr. The caller closes the handle it
// gets.
HANDLE LimitedToken() {
  HANDLE token = nullptr, linked = nullptr, primary = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
  DWORD size = 0;
  const BOOL got =
      GetTokenInformation(token, static_cast<TOKEN_INFORMATION_CLASS>(kTokenLinkedToken), &linked, sizeof linked, &size);
  CloseHandle(token);
  if (!got) return nullptr;
  // CreateProcessAsUserA takes a primary token, so the linked token is duplicated as TokenPrimary
  // rather than passed on.
  DuplicateTokenEx(linked, MAXIMUM_ALLOWED, nullptr, SecurityImpersonation, TokenPrimary, &primary);
  CloseHandle(linked);
  return primary;
}

}  // namespace

std::string IdentifyChildLine(const std::string& arguments) {
  return "\"" + std::string(QZ_IDENTIFY_DIR_WINDOWS) + "\\qzidentify.exe\" " + arguments;
}

bool StartChild(const std::string& commandLine, bool limited, PROCESS_INFORMATION& started) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // CreateProcessA and CreateProcessAsUserA may write into the command-line buffer, so they get
  // this writable copy and never the caller's const string.
  std::string line = commandLine;
  if (!limited)
    return CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                          &started);
  const HANDLE token = LimitedToken();
  if (!token) return false;
  const BOOL ok = CreateProcessAsUserA(token, nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                       nullptr, &startup, &started);
  CloseHandle(token);
  return ok;
}

std::string RunIdentifyChild(bool limited, const std::string& arguments, const std::string& report) {
  PROCESS_INFORMATION started{};
  if (!StartChild(IdentifyChildLine(arguments + " \"" + report + "\""), limited, started)) return "(exit -)";
  WaitForSingleObject(started.hProcess, 60000);
  // Starting at 1 makes a failed GetExitCodeProcess count as a failure. A child still running
  // after the 60-second wait reports STILL_ACTIVE, so the result is "(exit 259)".
  DWORD code = 1;
  GetExitCodeProcess(started.hProcess, &code);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  if (code != 0) return "(exit " + std::to_string(code) + ")";
  return ReadBytes(report);
}

}  // namespace qzt
