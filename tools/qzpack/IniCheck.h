#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "IniDocument.h"
#include "package/IniFile.h"

namespace qzpack {

// One way in which the setup program would read a file otherwise than its
// author wrote it, or otherwise on Windows than under Wine: what and where,
// and the fix, in one sentence.
struct IniFinding {
  std::size_t line = 0;  // 1-based; 0 for the file as a whole
  std::string text;
  bool refused = true;  // false: legal, but likely a mistake (a warning)
};

// The setup program reads a value into 2048 bytes and a section's key
// names into a buffer that grows up to its limit.
inline constexpr std::size_t kMaxValueLength = qz::IniFile::kValueBuffer - 1;
inline constexpr std::size_t kKeyListBuffer = qz::IniFile::kSectionBufferLimit;

// Shapes of an INI file (setup.ini or a language file) that the setup
// program would not read as written, or would read differently on Windows
// and under Wine: a byte-order mark or UTF-16, NUL bytes, a CR that ends no
// line, a header without "]" or with a second one, a line that is neither a
// section, a key nor a comment, an empty key, a key given twice in a
// section, a repeated section that holds keys, a value longer than the
// setup program reads, a key list longer than its buffer. Keys above the
// first section are warned about. `bytes` is the file as it stands; `ini`
// was read from it. The values of `rewrittenSection` are not measured: the
// builder rewrites them and checks what it packs.
std::vector<IniFinding> CheckIniFile(std::string_view bytes, const IniDocument& ini,
                                     std::string_view rewrittenSection = {});

// What is legal in a setup.ini but likely a mistake: a missing
// DisableUpdate (the package then ends with message 25 on a machine
// without an earlier installation), a [Files] key that the setup program
// does not read (not one of "0" to FilesCount-1).
std::vector<IniFinding> CheckSetupIni(const IniDocument& ini, int filesCount);

// Whether the setup program reads a [Files] key: it asks for the keys "0"
// to FilesCount-1, so "01" or "1a" are never read.
bool IsFilesKey(std::string_view key, int filesCount);

// "<file> line N: text", or "<file>: text" for the whole file.
std::string DescribeFinding(const std::string& file, const IniFinding& finding);

}  // namespace qzpack
