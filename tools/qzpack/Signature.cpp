/*
 * Finds the certificate table in a package's PE headers and runs the author's signing command on a
 * finished package. SignPackage builds the shell line with SigningCommandLine and runs it with
 * std::system. It then rereads the first kPeHeadBytes of the file for CertificateTableOf and
 * inspects the whole package again. A failure at any of these steps deletes the package before the
 * PackError is passed on.
 */
#include "Signature.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Inspect.h"
#include "PackError.h"

namespace qzpack {

namespace fs = std::filesystem;

namespace {

// Single quotes stop every shell expansion; an embedded quote is closed, escaped and reopened, so
// it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Yields fewer than count bytes, possibly none, when the file is shorter or cannot be opened.
std::string ReadHead(const fs::path& package, std::size_t count) {
  std::ifstream in(package, std::ios::binary);
  std::string head(count, '\0');
  in.read(head.data(), static_cast<std::streamsize>(count));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

}  // namespace

std::optional<CertificateTable> CertificateTableOf(std::string_view head) {
  if (head.substr(0, 2) != "MZ") return std::nullopt;
  const auto peOffset = qz::LittleEndianAt(head, qz::pe_header::kPeOffsetField, 4);
  // A zero offset, or one beyond the bytes read, leaves no PE headers to look at within head.
  if (peOffset == 0 || peOffset > head.size()) return std::nullopt;
  return qz::SecurityDirectoryOf(head.substr(peOffset));
}

std::string SigningCommandLine(const std::string& command, const fs::path& package) {
  const std::string quoted = ShellQuoted(package.string());
  // E.g. "sign {} {}.bak" with package a.exe gives "sign 'a.exe' 'a.exe'.bak", and "sign" alone
  // gives "sign 'a.exe'".
  if (command.find("{}") == std::string::npos) return command + " " + quoted;
  std::string line;
  for (std::size_t at = 0; at < command.size();) {
    if (command.compare(at, 2, "{}") == 0) {
      line += quoted;
      at += 2;
    } else {
      line += command[at++];
    }
  }
  return line;
}

void SignPackage(const std::string& command, const fs::path& package) {
  try {
    const std::string line = SigningCommandLine(command, package);
    const int status = std::system(line.c_str());
    // std::system returns -1 when no shell could be started. Otherwise the wait status must show a
    // normal exit with status 0; a command killed by a signal counts as a failure.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      throw PackError("the signing command failed (" +
                      (status != -1 && WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                                         : std::string("did not end normally")) +
                      "): " + line);
    }
    // A zero exit is not taken as enough: the rewritten headers must now name a certificate table.
    if (!CertificateTableOf(ReadHead(package, kPeHeadBytes))) {
      throw PackError("the signing command ended without error but \"" + package.string() +
                      "\" carries no certificate table: " + line);
    }
    std::ostringstream listing, problems;
    if (InspectPackage(package, listing, problems) != 0) {
      throw PackError("the signed package is no longer consistent:\n" + problems.str());
    }
  } catch (const PackError&) {
    // Any PackError from the steps above, including the ones thrown here, removes the package, so
    // no unsigned or damaged output is left. The error is then rethrown unchanged.
    std::error_code ignored;
    fs::remove(package, ignored);
    throw;
  }
}

}  // namespace qzpack
