#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "package/CertificateTable.h"

namespace qzpack {

// The certificate table and its alignment padding are read as the setup
// program reads them (package/CertificateTable.h).
using qz::AlignmentPadding;
using qz::CertificateTable;

// Enough of the file's start to hold the PE headers of any stub.
inline constexpr std::size_t kPeHeadBytes = 4096;

// The certificate table named by the PE headers in `head` (the first bytes
// of the file), or nullopt when `head` is no PE image or names none.
std::optional<CertificateTable> CertificateTableOf(std::string_view head);

// The command line that signs the package: each "{}" in `command` is the
// package, quoted for the shell; without "{}" the quoted package is
// appended.
std::string SigningCommandLine(const std::string& command, const std::filesystem::path& package);

// Runs the author's signing command on the finished package with /bin/sh,
// then checks that the package now carries a certificate table and is still
// consistent. Throws PackError (and removes the package) when the command
// fails or leaves a package that the setup program could not read.
void SignPackage(const std::string& command, const std::filesystem::path& package);

}  // namespace qzpack
