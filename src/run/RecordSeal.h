#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qz {

class IDigest;
class IFileSystem;
class IRegistry;
class ISystem;

// The seal of an uninstall record: the SHA-256 digest of the record's bytes
// as the setup program wrote them into the installation folder, kept where
// only administrators can write, so that the uninstaller can tell a record
// that setup wrote from one that someone changed or planted since.
//
// Every seal lives in one key of our own under HKEY_LOCAL_MACHINE, one value
// per record: named by the record's path in the form CanonicalPath gives,
// holding the digest as 64 lower-case hexadecimal digits. Setup and
// uninstaller are both 32-bit programs and use the registry's own view, so
// on 64-bit Windows the key lies below Software\Wow6432Node for both.
// Keyed by the path rather than kept in the Add/Remove entry: two
// installations of one application in two folders keep a seal each, a
// package without an Add/Remove entry needs no second place, and the
// uninstaller finds the seal without trusting a name the record gives.
inline constexpr const char* kRecordSealKey = "SOFTWARE\\qzsetup\\Records";

// The form in which paths are compared: the long names, upper-cased as the
// system does, "\" only, no trailing "\".
std::string CanonicalPath(IFileSystem& files, ISystem& system, const std::string& path);

// The digest of the bytes as the seal stores it; nullopt when the system
// cannot compute one.
std::optional<std::string> SealText(IDigest& digest, std::string_view bytes);

// Writes the seal of the record at `recordPath` whose bytes are `bytes`
// (the record's path must exist, for its long form). False when the digest
// or the registry write fails.
bool WriteRecordSeal(IFileSystem& files, ISystem& system, IDigest& digest, IRegistry& registry,
                     const std::string& recordPath, std::string_view bytes);

// How a record's bytes compare with its seal.
enum class SealState {
  Matches,
  Missing,  // no seal for this path (a record from before the seal, or planted)
  Differs,  // changed since setup wrote it, or the digest could not be made
};
SealState CheckRecordSeal(IFileSystem& files, ISystem& system, IDigest& digest, IRegistry& registry,
                          const std::string& recordPath, std::string_view bytes);

// Removes the record's seal, and our key when no seal is left in it.
void DeleteRecordSeal(IFileSystem& files, ISystem& system, IRegistry& registry, const std::string& recordPath);

}  // namespace qz
