/*
 * Checks a finished setup program the way its own start-up reads it. PackageReader gives
 * bounds-checked reads of the file, and PackageEnd trims a trailing certificate table.
 * InspectPackage then locates the size field, extracts the support cabinet and walks the payload
 * cabinets one after another in [Files] order. Every problem goes through Inspection, which writes
 * it to the error stream and clears its ok flag. Fatal problems are thrown as PackError and caught
 * once at the end, so the verdict line is still printed.
 */
#include "Inspect.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Cabinet.h"
#include "IniCheck.h"
#include "IniDocument.h"
#include "PackError.h"
#include "PackageDescription.h"
#include "Project.h"
#include "ScratchFiles.h"
#include "Signature.h"
#include "TextUtil.h"
#include "package/CertificateTable.h"
#include "package/FieldList.h"
#include "platform/NumberText.h"
#include "package/PackageFormat.h"

namespace qzpack {

namespace fs = std::filesystem;
namespace pf = qz::package_format;

namespace {

class PackageReader {
 public:
  // Opens the file for binary reading and measures its length by seeking to the end. A folder or a
  // path that cannot be opened is refused here, so later reads can rely on the stream.
  explicit PackageReader(const fs::path& path) : path_(path), in_(path, std::ios::binary) {
    std::error_code error;
    if (fs::is_directory(path, error) || !in_) throw PackError("cannot open \"" + path.string() + "\"");
    in_.seekg(0, std::ios::end);
    length_ = static_cast<std::int64_t>(in_.tellg());
  }

  std::int64_t length() const { return length_; }

  std::optional<std::string> Read(std::int64_t offset, std::int64_t size) {
    // Any range outside the file gives nullopt rather than a short read, so callers treat a
    // missing field like a malformed one.
    if (offset < 0 || size < 0 || offset + size > length_) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // clear() resets an eof or fail state left by an earlier read; without it, seekg and read
    // would fail.
    in_.clear();
    in_.seekg(offset);
    in_.read(bytes.data(), size);
    if (in_.gcount() != size) return std::nullopt;
    return bytes;
  }

  std::optional<std::int32_t> ReadNumber(std::int64_t offset) {
    const auto bytes = Read(offset, pf::kFieldWidth);
    // Gives nullopt both when the bytes lie past the file and when ParseInt32 rejects them as a
    // number.
    return bytes ? qz::ParseInt32(*bytes) : std::nullopt;
  }

  // Copies a byte range into a file of its own (for the cabinet library).
  void CopyOut(std::int64_t offset, std::int64_t size, const fs::path& target) {
    std::ofstream out(target, std::ios::binary);
    // Copies in 64 KiB chunks. Each pass writes only what was read, and the loop ends early when
    // the input stream fails.
    std::vector<char> buffer(1 << 16);
    in_.clear();
    in_.seekg(offset);
    while (size > 0 && in_) {
      const std::int64_t n = std::min<std::int64_t>(size, static_cast<std::int64_t>(buffer.size()));
      in_.read(buffer.data(), n);
      out.write(buffer.data(), in_.gcount());
      size -= in_.gcount();
    }
    if (!out) throw PackError("cannot write \"" + target.string() + "\"");
  }

 private:
  fs::path path_;
  std::ifstream in_;
  std::int64_t length_ = 0;
};

// Shared state of one inspection: the two streams, the package path used in every message, and ok,
// which only Problem clears.
struct Inspection {
  std::ostream& out;
  std::ostream& err;
  const fs::path& path;
  bool ok = true;

  void Problem(const std::string& text) {
    err << "qzpack: " << path.string() << ": " << text << "\n";
    ok = false;
  }

  // A refused finding counts against the package. Any other finding is printed as a warning and
  // leaves ok untouched.
  void Report(const std::string& member, const IniFinding& finding) {
    if (finding.refused) {
      Problem(DescribeFinding(member, finding));
    } else {
      err << "qzpack: warning: " << path.string() << ": " << DescribeFinding(member, finding) << "\n";
    }
  }

  void Findings(const std::string& member, const std::string& bytes, std::string_view rewrittenSection) {
    // Parses the bytes afresh for each call and reports every finding for that member.
    for (const IniFinding& finding : CheckIniFile(bytes, IniDocument(bytes), rewrittenSection)) Report(member, finding);
  }
};

// The range is first copied to scratch/<name>.cab, because the cabinet check works on a file, and
// is then extracted into scratch/<name>.
std::vector<CabinetMember> CheckRange(PackageReader& reader, std::int64_t offset, std::int64_t size,
                                      const fs::path& scratch, const std::string& name) {
  const fs::path cabinet = scratch / (name + ".cab");
  reader.CopyOut(offset, size, cabinet);
  return CheckCabinet(cabinet, scratch / name);
}

// The message for a file that holds no package: what the file is, then
// `why`.
std::string NotASetupProgram(PackageReader& reader, const std::string& why) {
  // Covers three cases: an empty file, a file that does not start with "MZ", and a Windows program
  // with nothing appended. Only the head, up to kPeHeadBytes, is read.
  if (reader.length() == 0) return "this is not a setup program: the file is empty";
  const std::string head = reader.Read(0, std::min<std::int64_t>(reader.length(), kPeHeadBytes)).value_or("");
  const std::string size = std::to_string(reader.length()) + " bytes";
  if (head.compare(0, 2, "MZ") != 0)
    return "this is not a setup program, nor any Windows program (it does not begin with \"MZ\"): " + size + ", " + why;
  return "this is not a setup program: a Windows program of " + size + ", " + why;
}

// Where the package ends, as the setup program finds it: the file's end,
// or, in a signed file, the start of the certificate table (less the zeros
// that align it) when the PE header names a table that ends the file; a
// table that runs past the file is a file cut short.
std::int64_t PackageEnd(PackageReader& reader, Inspection& inspection) {
  const std::int64_t length = reader.length();
  const auto head = reader.Read(0, std::min<std::int64_t>(length, kPeHeadBytes));
  const std::optional<CertificateTable> table = head ? CertificateTableOf(*head) : std::nullopt;
  // When the head names no table, the package runs to the end of the file.
  if (!table) return length;
  const std::string where = std::to_string(table->size) + " bytes at " + std::to_string(table->offset);
  if (table->offset + table->size > length) {
    throw PackError("the PE header names a certificate table of " + where + ", which runs past the end of the file (" +
                    std::to_string(length) + " bytes): the file is cut short, and the setup program stops as "
                    "corrupted");
  }
  if (table->offset + table->size != length) {
    // A stub signed before the package was appended: its signature does not
    // cover the package, but the setup program does not look at it.
    inspection.err << "qzpack: warning: " << inspection.path.string() << ": the PE header names a certificate table of "
                   << where << ", which does not end the file (" << length
                   << " bytes): a signature made before the package was appended does not cover it\n";
    return length;
  }
  // Up to seven bytes before the table go to AlignmentPadding, and its count is cut from the end.
  // For a table at 1000 that ends the file, with 3 bytes of padding, the package ends at 997. The
  // min keeps the read inside the file when the table starts very early.
  const std::int64_t before = std::min<std::int64_t>(table->offset, 7);
  const std::int64_t padding = AlignmentPadding(reader.Read(table->offset - before, before).value_or(""));
  inspection.out << "signed: a certificate table of " << where << " ends the file";
  if (padding > 0) inspection.out << " (after " << padding << " bytes of padding)";
  inspection.out << "; the package before it is checked, the signature itself is not\n";
  return table->offset - padding;
}

}  // namespace

int InspectPackage(const fs::path& package, std::ostream& out, std::ostream& err) {
  Inspection inspection{out, err, package};
  try {
    PackageReader reader(package);
    const std::int64_t length = reader.length();
    out << "package: " << package.string() << " (" << length << " bytes)\n";
    // The first-guess size field must fit inside the file, or no package can be there.
    if (length < pf::kFirstGuessOffset + pf::kFieldWidth) {
      throw PackError(NotASetupProgram(reader, "too short to carry a package, which starts at offset " +
                                                   std::to_string(pf::kFirstGuessOffset) + " or later"));
    }

    // A signature appended by a signing tool: the package ends before it.
    const std::int64_t end = PackageEnd(reader, inspection);

    // Where the size field stands: the setup program's own lookup.
    std::int64_t stubSize = 0;
    // The first-guess field is tried before the trailer. The trailer is read in either case,
    // because it is checked against the stub size below.
    std::optional<std::int32_t> supportSize = reader.ReadNumber(pf::kFirstGuessOffset);
    const std::optional<std::int32_t> trailer = reader.ReadNumber(end - pf::kFieldWidth);
    if (supportSize) {
      stubSize = pf::kFirstGuessOffset;
      out << "size field: at " << stubSize << " (first guess)\n";
    } else {
      if (!trailer) {
        throw PackError(NotASetupProgram(reader, "with no package appended: no size field at offset " +
                                                     std::to_string(pf::kFirstGuessOffset) +
                                                     ", no trailer in the last ten bytes"));
      }
      stubSize = *trailer;
      // With no field at the first guess, the trailer's number is taken as the stub size, and the
      // size field must stand there.
      supportSize = reader.ReadNumber(stubSize);
      if (!supportSize) {
        throw PackError("no package found: the trailer points to offset " + std::to_string(stubSize) +
                        ", where no size field stands");
      }
      out << "size field: at " << stubSize << " (via the trailer)\n";
    }
    out << "stub size: " << stubSize << "\n";
    // Even when the first guess found the field, the trailer must name that same offset. Otherwise
    // the package is inconsistent, though it is still listed.
    if (!trailer) {
      inspection.Problem("the trailer is not a number");
    } else if (*trailer != stubSize) {
      inspection.Problem("the trailer says " + std::to_string(*trailer) + " but the size field stands at " +
                         std::to_string(stubSize));
    }
    const std::int64_t supportOffset = stubSize + pf::kFieldWidth;
    // The support cabinet must end before the trailer field. A negative size is refused here too.
    if (*supportSize < 0 || supportOffset + *supportSize > end - pf::kFieldWidth) {
      throw PackError("the package is cut short or damaged: the support cabinet (" + std::to_string(*supportSize) +
                      " bytes at " + std::to_string(supportOffset) + ") runs past the end of the package");
    }

    ScratchFolder scratch;
    out << "support cabinet: " << *supportSize << " bytes at " << supportOffset << "\n";
    std::vector<CabinetMember> support;
    try {
      support = CheckRange(reader, supportOffset, *supportSize, scratch.path(), "support");
    } catch (const PackError& e) {
      throw PackError(std::string("support cabinet: ") + e.what());
    }
    std::optional<fs::path> setupIni;
    int languages = 0;
    bool wizard = false, header = false;
    for (const CabinetMember& member : support) {
      out << "  " << member.name << " (" << member.size << " bytes)\n";
      if (member.name == pf::kSetupIni) setupIni = member.extracted;
      // A name must be longer than ".lng" itself to count as a language file, and each language
      // file is checked as an INI file.
      const bool isLanguage = member.name.size() > 4 && EndsWithNoCase(member.name, ".lng");
      if (isLanguage) inspection.Findings(member.name, ReadWholeFile(member.extracted, "language file"), {});
      languages += isLanguage ? 1 : 0;
      wizard = wizard || EqualsNoCase(member.name, pf::kWizardBitmap);
      header = header || EqualsNoCase(member.name, pf::kHeaderBitmap);
    }
    if (languages == 0) inspection.Problem("the support cabinet holds no language file (.lng)");
    if (!wizard) inspection.Problem(std::string("the support cabinet holds no ") + pf::kWizardBitmap);
    if (!header) inspection.Problem(std::string("the support cabinet holds no ") + pf::kHeaderBitmap);
    // Missing language files or bitmaps are only problems. Without setup.ini nothing further can
    // be read, so the check stops here.
    if (!setupIni) throw PackError(std::string("the support cabinet holds no ") + pf::kSetupIni);

    // setup.ini is read as the setup program reads it, and what it would
    // read otherwise than written makes the package inconsistent.
    const std::string iniBytes = ReadWholeFile(*setupIni, "setup file");
    const IniDocument ini(iniBytes);
    inspection.Findings(pf::kSetupIni, iniBytes, {});
    // A missing or non-numeric FilesCount reads as 0, which leaves no payload cabinets to walk.
    const int filesCount = qz::ParseInt32(ini.Get("Setup", "FilesCount").value_or("")).value_or(0);
    for (const IniFinding& finding : CheckSetupIni(ini, filesCount)) inspection.Report(pf::kSetupIni, finding);
    out << "FilesCount: " << filesCount << "\n";
    out << "FilesSize: " << ini.Get("Setup", "FilesSize").value_or("(not set)") << "\n";
    DescribePackage(ini, languages, out);

    // Payload cabinets follow the support cabinet back to back, in the order FilesKeysInOrder
    // gives. cursor is where the next one starts.
    std::int64_t cursor = supportOffset + *supportSize;
    bool cursorValid = true;
    for (const int key : FilesKeysInOrder(ini, filesCount)) {
      const std::string value = ini.Get("Files", std::to_string(key)).value_or("");
      // An empty [Files] value has no cabinet and does not move the cursor.
      if (value.empty()) {
        out << "file " << key << ": (no file)\n";
        continue;
      }
      const auto fields = qz::SplitFields(value, qz::kFilesFieldSeparator);
      // The size is the second field, with blanks trimmed. Fewer than two fields, or a field that
      // is no number, leave it empty.
      const auto size = fields.size() >= 2 ? qz::ParseInt32(TrimBlanks(fields[1])) : std::nullopt;
      if (fields.size() < 4 || !size || *size < 0) {
        inspection.Problem("[Files] " + std::to_string(key) + " \"" + value +
                           "\" is not destination?size?mode?remove (the setup program stops as corrupted)");
        // After a malformed line the offsets of later cabinets are unknown, so the walk stops and
        // the final length check is skipped.
        cursorValid = false;
        break;
      }
      out << "file " << key << ": " << fields[0] << "\n    cabinet " << *size << " bytes at " << cursor;
      if (cursor + *size > end - pf::kFieldWidth) {
        out << "\n";
        inspection.Problem("the package is cut short or damaged: the cabinet of [Files] " + std::to_string(key) +
                           " runs past the end of the package");
        cursorValid = false;
        break;
      }
      // The setup program checks at start-up that each cabinet's header
      // gives the size that setup.ini does.
      const std::string head = reader.Read(cursor, 12).value_or("");
      // The cabinet header must begin with "MSCF" and hold, as a 32-bit little-endian number at
      // byte 8, the same size that setup.ini gives.
      if (head.compare(0, 4, "MSCF") != 0 || qz::LittleEndianAt(head, 8, 4) != static_cast<std::uint32_t>(*size)) {
        inspection.Problem("the cabinet of [Files] " + std::to_string(key) + " does not begin with a cabinet header "
                           "of its size, " + std::to_string(*size) + " bytes (the setup program stops as corrupted)");
      }
      try {
        const auto members = CheckRange(reader, cursor, *size, scratch.path(), "file-" + std::to_string(key));
        out << ", holds";
        for (const CabinetMember& member : members) out << " " << member.name << " (" << member.size << " bytes)";
        out << "\n";
        // CabinetNameOf gives the name that the destination implies. When it is empty, only the
        // one-member rule is checked.
        const std::string expected = CabinetNameOf(fields[0]);
        if (members.size() != 1) {
          inspection.Problem("the cabinet of [Files] " + std::to_string(key) + " holds " +
                             std::to_string(members.size()) + " files instead of one");
        } else if (!expected.empty() && members[0].name != expected) {
          inspection.Problem("the cabinet of [Files] " + std::to_string(key) + " holds \"" + members[0].name +
                             "\" but the destination names \"" + expected + "\"");
        }
      } catch (const PackError& e) {
        out << "\n";
        inspection.Problem("the cabinet of [Files] " + std::to_string(key) + ": " + e.what());
      }
      std::error_code ignored;
      // Each payload's extraction folder is removed after its check, and any removal error is
      // ignored.
      fs::remove_all(scratch.path() / ("file-" + std::to_string(key)), ignored);
      // The cursor moves by the size from setup.ini even when the cabinet failed its checks, so
      // later cabinets are looked for at the offsets setup.ini implies.
      cursor += *size;
    }
    if (cursorValid) {
      out << "trailer: at " << cursor << "\n";
      // The trailer field must end exactly at the package end. Bytes left over, or cabinets
      // reaching past it, mean the sizes in setup.ini do not describe this file.
      if (cursor + pf::kFieldWidth != end) {
        inspection.Problem("stub, size field, cabinets and trailer make " + std::to_string(cursor + pf::kFieldWidth) +
                           " bytes, but the file has " + std::to_string(end) +
                           (end != length ? " before its certificate table" : ""));
      }
    }
  } catch (const PackError& e) {
    // A fatal error becomes one problem line, so the verdict below is always printed.
    inspection.Problem(e.what());
  } catch (const fs::filesystem_error& e) {
    inspection.Problem(e.what());
  }
  out << (inspection.ok ? "package is consistent\n" : "package is NOT consistent\n");
  return inspection.ok ? 0 : 1;
}

}  // namespace qzpack
