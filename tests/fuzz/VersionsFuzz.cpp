// Version texts and the runtime detectors. The comparisons of texts are
// orderly (a text is never newer than itself, and of two texts with as
// many parts each is newer exactly when the other is older); every
// detector ends in one of its answers whatever the registry holds, and
// takes the better of the two registry views whichever view holds what.
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "doubles/FakeRegistry.h"
#include "install/VersionCompare.h"
#include "sysinfo/RuntimeVersion.h"
#include "sysinfo/Runtimes.h"

namespace {

using namespace qz;

// The keys and values the detectors read, picked by number so that short
// inputs reach them; any other text stands for itself.
constexpr const char* kKeys[] = {
    "SOFTWARE\\Microsoft\\.NETFramework\\Policy\\v1.0",
    "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v1.1.4322",
    "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727",
    "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v3.0",
    "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v3.5",
    "SOFTWARE\\Microsoft\\NET Framework Setup\\DotNetClient\\v3.5",
    "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Client",
    "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full",
    "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4.5",
    "SOFTWARE\\Microsoft\\Microsoft SQL Server Compact Edition\\v3.5\\ENU",
    "SOFTWARE\\Microsoft\\Microsoft SQL Server Compact Edition\\v4.0\\ENU",
    "SOFTWARE\\Microsoft\\Microsoft SQL Server\\90\\Tools\\ClientSetup\\CurrentVersion",
    "SOFTWARE\\Microsoft\\Microsoft SQL Server\\SQLEXPRESS\\MSSQLServer\\CurrentVersion",
    "SOFTWARE\\Microsoft\\Microsoft SQL Server\\SQLSERVER2008\\MSSQLServer\\CurrentVersion",
    "SOFTWARE\\Microsoft\\Microsoft SQL Server 2008 Redist\\SQLNCLI10\\1033\\CurrentVersion",
    "SOFTWARE\\Microsoft\\Microsoft SQL Server Native Client 10.0\\CurrentVersion",
    "SOFTWARE\\Microsoft\\Internet Explorer",
    "SOFTWARE\\Adobe\\Acrobat Reader",
    "SOFTWARE\\JavaSoft\\Java Runtime Environment",
};
constexpr const char* kValues[] = {"Install", "SP", "DesktopRuntimeVersion", "DesktopRuntimeServicePackLevel",
                                   "CurrentVersion", "Version"};

template <std::size_t N>
std::string Pick(const char* const (&names)[N], const std::string& text) {
  if (text.size() == 1 && text[0] >= 'a' && text[0] < static_cast<char>('a' + N)) return names[text[0] - 'a'];
  return text;
}

struct Answers {
  std::int32_t dotNet, sqlCompact, sqlExpress;
  std::string ie, acrobat, java;
  // Version texts count by the number they stand for, as the checks read
  // them: sub-keys "9.1" and "09.1" are one version, whichever view named it.
  static std::optional<double> Number(const std::string& text) { return ReadDecimal(MajorAndMinorDigit(text)); }
  bool operator==(const Answers& o) const {
    return dotNet == o.dotNet && sqlCompact == o.sqlCompact && sqlExpress == o.sqlExpress && ie == o.ie &&
           Number(acrobat) == Number(o.acrobat) && Number(java) == Number(o.java);
  }
};

// The registry of 64-bit Windows as the lines say, with the two views
// exchanged when `swapped`. A line: view ("0" own, "1" 64-bit), key, and
// either a sub-key name or a value name, type ("s", "d", "b") and data,
// separated by "|".
void Fill(test::FakeRegistry& registry, const std::string& text, bool swapped) {
  registry.sixtyFourBit = true;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> f;
    for (std::size_t at = start;;) {
      const std::size_t bar = text.find('|', at);
      if (bar == std::string::npos || bar >= end) {
        f.push_back(text.substr(at, end - at));
        break;
      }
      f.push_back(text.substr(at, bar - at));
      at = bar + 1;
    }
    start = end + 1;
    if (f.size() < 2 || f[0].empty()) continue;
    const bool wide = (f[0][0] == '1') != swapped;
    const RegistryView view = wide ? RegistryView::Wide64 : RegistryView::Own;
    const std::string key = Pick(kKeys, f[1]);
    if (key.empty()) continue;
    if (f.size() == 3) {
      if (!f[2].empty()) registry.MakeKey(RegistryRoot::LocalMachine, key + "\\" + f[2], view);
    } else if (f.size() >= 5) {
      RegistryValue value;
      if (f[3] == "d") {
        value = DwordValue(static_cast<std::uint32_t>(std::strtoul(f[4].c_str(), nullptr, 10)));
      } else if (f[3] == "b") {
        value = RegistryValue{reg_type::kBinary, f[4]};
      } else {
        value = StringValue(f[4]);
      }
      registry.SetValue(RegistryRoot::LocalMachine, key, Pick(kValues, f[2]), value, view);
    } else {
      registry.MakeKey(RegistryRoot::LocalMachine, key, view);
    }
  }
}

Answers Detect(const std::string& text, bool swapped) {
  test::FakeRegistry registry;
  Fill(registry, text, swapped);
  return Answers{GetDotNetVersion(registry),     GetSqlCompactVersion(registry), GetSqlExpressVersion(registry),
                 GetIEVersion(registry),         GetAcrobatReaderVersion(registry), GetJavaVersion(registry)};
}

std::size_t Dots(const std::string& text) {
  std::size_t dots = 0;
  bool digits = false;
  for (const char c : text) {
    dots += c == '.';
    digits |= c >= '0' && c <= '9';
  }
  return digits || dots ? dots : std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // version \0 version \0 registry lines
  const std::vector<std::string> parts = fuzz::Parts(fuzz::Bytes(data, size), 3);
  const std::string& a = parts[0];
  const std::string& b = parts[1];

  const VersionVerdict self = CompareVersionTexts(a, a);
  QZ_FUZZ_CHECK(self == VersionVerdict::Undecided || self == VersionVerdict::NoVersion);
  const VersionVerdict ab = CompareVersionTexts(a, b), ba = CompareVersionTexts(b, a);
  if (Dots(a) == Dots(b) && Dots(a) != std::string::npos) {
    QZ_FUZZ_CHECK((ab == VersionVerdict::Newer) == (ba == VersionVerdict::Older));
    QZ_FUZZ_CHECK((ab == VersionVerdict::Undecided) == (ba == VersionVerdict::Undecided));
  }

  const std::string_view cut = MajorAndMinorDigit(a);
  QZ_FUZZ_CHECK(std::string_view(a).substr(0, cut.size()) == cut);
  ReadDecimal(a);
  if (ReadDecimal(cut)) QZ_FUZZ_CHECK(RuntimeVersionAtLeast(a, a));
  // "At least" orders the two texts one way or the other when both are numbers.
  if (ReadDecimal(cut) && ReadDecimal(MajorAndMinorDigit(b)))
    QZ_FUZZ_CHECK(RuntimeVersionAtLeast(a, b) || RuntimeVersionAtLeast(b, a));

  const Answers found = Detect(parts[2], false);
  QZ_FUZZ_CHECK(found.dotNet >= -1 && found.dotNet <= 9);
  QZ_FUZZ_CHECK(found.sqlCompact >= -1 && found.sqlCompact <= 3);
  QZ_FUZZ_CHECK(found.sqlExpress >= -1 && found.sqlExpress <= 7);
  for (const std::string* text : {&found.acrobat, &found.java})
    QZ_FUZZ_CHECK((text->size() >= 3 && (*text)[1] == '.') || ReadDecimal(*text));
  // Internet Explorer prefers the program's own view; the others take the better.
  Answers swapped = Detect(parts[2], true);
  swapped.ie = found.ie;
  QZ_FUZZ_CHECK(swapped == found);
  return 0;
}
