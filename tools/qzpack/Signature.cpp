#include "Signature.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Inspect.h"
#include "PackError.h"
#include "platform/NumberText.h"
#include "package/PackageFormat.h"

namespace qzpack {

namespace fs = std::filesystem;
namespace pf = qz::package_format;

namespace {

std::optional<std::uint32_t> Little(std::string_view bytes, std::size_t offset, std::size_t width) {
  if (offset > bytes.size() || bytes.size() - offset < width) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

// The security directory is the fifth entry of the optional header's
// data directories; its "address" is a file offset, not a memory address.
constexpr std::uint32_t kSecurityDirectory = 4;
constexpr std::uint16_t kPe32 = 0x10B;
constexpr std::uint16_t kPe32Plus = 0x20B;

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReadHead(const fs::path& package, std::size_t count) {
  std::ifstream in(package, std::ios::binary);
  std::string head(count, '\0');
  in.read(head.data(), static_cast<std::streamsize>(count));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

// The size field must stand at the first-guess offset: the setup program
// reads the trailer only when it does not, and the trailer is then the
// certificate's last bytes.
void CheckSignable(const fs::path& package) {
  const std::string head = ReadHead(package, pf::kFirstGuessOffset + pf::kFieldWidth);
  if (head.size() < pf::kFirstGuessOffset + pf::kFieldWidth ||
      !qz::ParseInt32(std::string_view(head).substr(pf::kFirstGuessOffset))) {
    throw PackError("cannot sign \"" + package.string() + "\": its size field is not at offset " +
                    std::to_string(pf::kFirstGuessOffset) +
                    " (the stub is longer), so the setup program would look for it through the trailer at the "
                    "end of the file, where the signature goes; use a stub of at most " +
                    std::to_string(pf::kFirstGuessOffset) + " bytes");
  }
}

}  // namespace

std::optional<CertificateTable> CertificateTableOf(std::string_view head) {
  if (head.substr(0, 2) != "MZ") return std::nullopt;
  const auto peOffset = Little(head, 0x3C, 4);
  if (!peOffset || *peOffset > head.size() || head.substr(*peOffset, 4) != std::string_view("PE\0\0", 4))
    return std::nullopt;
  const std::size_t optional = *peOffset + 24;
  const auto optionalSize = Little(head, *peOffset + 20, 2);
  const auto magic = Little(head, optional, 2);
  if (!optionalSize || !magic || (*magic != kPe32 && *magic != kPe32Plus)) return std::nullopt;
  const std::size_t countAt = optional + (*magic == kPe32 ? 92 : 108);
  const std::size_t directories = countAt + 4;
  const std::size_t entry = directories + 8 * kSecurityDirectory;
  const auto count = Little(head, countAt, 4);
  if (!count || *count <= kSecurityDirectory || entry + 8 > optional + *optionalSize) return std::nullopt;
  const auto offset = Little(head, entry, 4);
  const auto size = Little(head, entry + 4, 4);
  if (!offset || !size || *offset == 0 || *size == 0) return std::nullopt;
  return CertificateTable{*offset, *size};
}

std::int64_t AlignmentPadding(std::string_view beforeTable) {
  std::int64_t zeros = 0;
  for (std::size_t i = beforeTable.size(); i-- > 0 && zeros < 7 && beforeTable[i] == '\0';) ++zeros;
  return zeros;
}

std::string SigningCommandLine(const std::string& command, const fs::path& package) {
  const std::string quoted = ShellQuoted(package.string());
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
    CheckSignable(package);
    const std::string line = SigningCommandLine(command, package);
    const int status = std::system(line.c_str());
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      throw PackError("the signing command failed (" +
                      (status != -1 && WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                                         : std::string("did not end normally")) +
                      "): " + line);
    }
    if (!CertificateTableOf(ReadHead(package, kPeHeadBytes))) {
      throw PackError("the signing command ended without error but \"" + package.string() +
                      "\" carries no certificate table: " + line);
    }
    std::ostringstream listing, problems;
    if (InspectPackage(package, listing, problems) != 0) {
      throw PackError("the signed package is no longer consistent:\n" + problems.str());
    }
  } catch (const PackError&) {
    std::error_code ignored;
    fs::remove(package, ignored);
    throw;
  }
}

}  // namespace qzpack
