#include "sysinfo/Runtimes.h"

#include <optional>
#include <vector>

#include "platform/Registry.h"
#include "sysinfo/RuntimeVersion.h"

namespace qz {

namespace {

constexpr RegistryView kViews[] = {RegistryView::Own, RegistryView::Wide64};

#define QZ_NDP "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\"
#define QZ_SQL "SOFTWARE\\Microsoft\\Microsoft SQL Server"
#define QZ_SQL_COMPACT "SOFTWARE\\Microsoft\\Microsoft SQL Server Compact Edition\\"

// One thing the registry may hold that gives a version code: a key, a
// REG_DWORD value of 1, or a text value equal to (or beginning with) a text.
// It counts only when `after` is kAny or the code found so far.
constexpr std::int8_t kAny = -2;
struct Mark {
  const char* key;
  const char* value;  // null: the key exists
  const char* text;   // null: the value is the number 1
  std::int8_t after;
  std::int8_t code;
  bool prefix;  // the text only begins the value
};

// The code of the last mark found, in one view; -1 when none is.
std::int32_t CodeIn(IRegistry& registry, RegistryView view, const Mark* mark, const Mark* end) {
  std::int32_t result = -1;
  for (; mark != end; ++mark) {
    if (mark->after != kAny && mark->after != result) continue;
    bool found;
    if (!mark->value) {
      found = registry.KeyExistsIn(RegistryRoot::LocalMachine, mark->key, view);
    } else {
      const std::optional<RegistryValue> data =
          registry.ReadValue(RegistryRoot::LocalMachine, mark->key, mark->value, view);
      if (!mark->text) {
        found = data && AsDword(*data) == 1u;
      } else {
        const std::optional<std::string> text = data ? AsString(*data) : std::nullopt;
        found = text && (mark->prefix ? text->rfind(mark->text, 0) == 0 : *text == mark->text);
      }
    }
    if (found) result = mark->code;
  }
  return result;
}

// The better code of the two views.
template <std::size_t N>
std::int32_t BestCode(IRegistry& registry, const Mark (&marks)[N]) {
  std::int32_t best = -1;
  for (RegistryView view : kViews) {
    const std::int32_t found = CodeIn(registry, view, marks, marks + N);
    if (found > best) best = found;
  }
  return best;
}

// 3.0 counts only on top of 2.0, 3.5 only on top of 3.0; the 3.5 client
// profile key turns 3.5 SP1 into its lower client code; 4.x overrides.
constexpr Mark kDotNet[] = {
    {"SOFTWARE\\Microsoft\\.NETFramework\\Policy\\v1.0", nullptr, nullptr, kAny, 0, false},
    {QZ_NDP "v1.1.4322", "Install", nullptr, kAny, 1, false},
    {QZ_NDP "v2.0.50727", "Install", nullptr, kAny, 2, false},
    {QZ_NDP "v3.0", "Install", nullptr, 2, 3, false},
    {QZ_NDP "v3.5", "Install", nullptr, 3, 4, false},
    {QZ_NDP "v3.5", "SP", nullptr, 4, 6, false},
    {"SOFTWARE\\Microsoft\\NET Framework Setup\\DotNetClient\\v3.5", "Install", nullptr, 6, 5, false},
    {QZ_NDP "v4\\Client", "Install", nullptr, kAny, 7, false},
    {QZ_NDP "v4\\Full", "Install", nullptr, kAny, 8, false},
    {QZ_NDP "v4.5", "Install", nullptr, kAny, 9, false},
};

// The service-pack level counts only on the 3.5 runtime.
constexpr const char* kCompact35 = QZ_SQL_COMPACT "v3.5\\ENU";
constexpr Mark kSqlCompact[] = {
    {kCompact35, "DesktopRuntimeVersion", "3.5", kAny, 0, true},
    {kCompact35, "DesktopRuntimeServicePackLevel", "1", 0, 1, true},
    {kCompact35, "DesktopRuntimeServicePackLevel", "2", 0, 2, true},
    {QZ_SQL_COMPACT "v4.0\\ENU", "DesktopRuntimeVersion", "4.0", kAny, 3, true},
};

constexpr const char* kClientTools = QZ_SQL "\\90\\Tools\\ClientSetup\\CurrentVersion";
constexpr const char* kExpressInstance = QZ_SQL "\\SQLEXPRESS\\MSSQLServer\\CurrentVersion";
constexpr const char* kServer2008 = QZ_SQL "\\SQLSERVER2008\\MSSQLServer\\CurrentVersion";
constexpr const char* kRedist = QZ_SQL " 2008 Redist\\SQLNCLI10\\1033\\CurrentVersion";
constexpr const char* kNativeClient = QZ_SQL " Native Client 10.0\\CurrentVersion";
// The last match wins, lower or not.
constexpr Mark kSqlExpress[] = {
    {kClientTools, "CurrentVersion", "9.0", kAny, 0, false},
    {kClientTools, "CurrentVersion", "9.00.2047", kAny, 1, false},
    {kClientTools, "CurrentVersion", "9.00.3042", kAny, 2, false},
    {kClientTools, "CurrentVersion", "9.00.4035", kAny, 3, false},
    {kClientTools, "CurrentVersion", "9.0.5000", kAny, 4, false},
    {kExpressInstance, "CurrentVersion", "10.0", kAny, 5, false},
    {kExpressInstance, "CurrentVersion", "9.00.2047", kAny, 1, false},  // 2005 SP1, as in the client tools
    {kExpressInstance, "CurrentVersion", "9.00.3042", kAny, 2, false},  // 2005 SP2
    {kExpressInstance, "CurrentVersion", "9.00.4035", kAny, 3, false},
    {kExpressInstance, "CurrentVersion", "9.0.5000", kAny, 4, false},
    {kServer2008, "CurrentVersion", "10.0", kAny, 5, false},
    {kRedist, "Version", "10.1", kAny, 6, false},
    {kNativeClient, "Version", "10.1", kAny, 6, false},
    {kRedist, "Version", "10.50", kAny, 7, false},
    {kNativeClient, "Version", "10.50", kAny, 7, false},
};

// The highest version that the names of the product key's sub-keys give,
// in either view: Acrobat Reader reads each whole name as a number, Java
// the first three characters of names with a point in second place.
std::string BestSubKeyVersion(IRegistry& registry, const char* key, const char* missing, bool javaNames) {
  bool found = false;
  std::string text;  // of the best name so far
  double best = 0;
  for (RegistryView view : kViews) {
    const std::optional<std::vector<std::string>> names = registry.SubKeys(RegistryRoot::LocalMachine, key, view);
    if (!names) continue;
    found = true;
    for (std::string_view name : *names) {
      if (javaNames) {
        if (name.size() < 3 || name[1] != '.') continue;
        name = name.substr(0, 3);
      }
      const std::optional<double> value = ReadDecimal(name);
      if (value && *value > best) {
        best = *value;
        text = std::string(javaNames ? name : MajorAndMinorDigit(name));
      }
    }
  }
  if (!found) return missing;
  if (text.empty()) return "0.0";
  return text;
}

}  // namespace

std::int32_t GetDotNetVersion(IRegistry& registry) { return BestCode(registry, kDotNet); }

std::string GetIEVersion(IRegistry& registry) {
  // The 32-bit and the 64-bit browser of 64-bit Windows are one version.
  for (RegistryView view : kViews) {
    const std::optional<RegistryValue> data =
        registry.ReadValue(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Internet Explorer", "Version", view);
    const std::optional<std::string> version = data ? AsString(*data) : std::nullopt;
    if (version && !version->empty()) return *version;
  }
  return {};
}

std::string GetAcrobatReaderVersion(IRegistry& registry) {
  return BestSubKeyVersion(registry, "SOFTWARE\\Adobe\\Acrobat Reader", "5.0", false);
}

std::string GetJavaVersion(IRegistry& registry) {
  return BestSubKeyVersion(registry, "SOFTWARE\\JavaSoft\\Java Runtime Environment", "1.0", true);
}

std::int32_t GetSqlCompactVersion(IRegistry& registry) { return BestCode(registry, kSqlCompact); }

std::int32_t GetSqlExpressVersion(IRegistry& registry) { return BestCode(registry, kSqlExpress); }

}  // namespace qz
