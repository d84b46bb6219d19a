#include "sysinfo/Runtimes.h"

#include <optional>
#include <vector>

#include "platform/Registry.h"
#include "sysinfo/RuntimeVersion.h"

namespace qz {

namespace {

constexpr RegistryView kViews[] = {RegistryView::Own, RegistryView::Wide64};

// The keys of HKEY_LOCAL_MACHINE in one view.
class View {
 public:
  View(IRegistry& registry, RegistryView view) : registry_(registry), view_(view) {}

  bool Exists(const std::string& key) { return registry_.KeyExistsIn(RegistryRoot::LocalMachine, key, view_); }
  // A REG_DWORD value; nullopt when missing or of another type.
  std::optional<std::uint32_t> Number(const std::string& key, const char* value) {
    const std::optional<RegistryValue> data = registry_.ReadValue(RegistryRoot::LocalMachine, key, value, view_);
    return data ? AsDword(*data) : std::nullopt;
  }
  // A text value; nullopt when missing or of another type.
  std::optional<std::string> Text(const std::string& key, const char* value) {
    const std::optional<RegistryValue> data = registry_.ReadValue(RegistryRoot::LocalMachine, key, value, view_);
    return data ? AsString(*data) : std::nullopt;
  }
  bool TextIs(const std::string& key, const char* value, const char* expected) { return Text(key, value) == expected; }

 private:
  IRegistry& registry_;
  RegistryView view_;
};

// The best code that a detector of codes finds in either view.
std::int32_t BestOfViews(IRegistry& registry, std::int32_t (*detect)(View&)) {
  std::int32_t best = -1;
  for (RegistryView view : kViews) {
    View reader(registry, view);
    const std::int32_t found = detect(reader);
    if (found > best) best = found;
  }
  return best;
}

std::int32_t DotNetIn(View& r) {
  const std::string setup = runtime_key::kDotNetSetup;
  const std::string ndp = setup + "NDP\\";
  auto installed = [&r](const std::string& key) { return r.Number(key, "Install") == 1u; };
  std::int32_t result = -1;
  if (r.Exists(runtime_key::kDotNetPolicy10)) result = 0;
  if (installed(ndp + "v1.1.4322")) result = 1;
  if (installed(ndp + "v2.0.50727")) result = 2;
  // 3.0 and 3.5 extend the framework below them.
  if (installed(ndp + "v3.0") && result == 2) result = 3;
  if (installed(ndp + "v3.5") && result == 3) {
    result = 4;
    if (r.Number(ndp + "v3.5", "SP") == 1u) result = 6;
  }
  if (installed(setup + "DotNetClient\\v3.5") && result == 6) result = 5;
  if (installed(ndp + "v4\\Client")) result = 7;
  if (installed(ndp + "v4\\Full")) result = 8;
  if (installed(ndp + "v4.5")) result = 9;
  return result;
}

bool StartsWith(const std::optional<std::string>& text, std::string_view prefix) {
  return text && text->compare(0, prefix.size(), prefix) == 0;
}

std::int32_t SqlCompactIn(View& r) {
  const std::string edition = runtime_key::kSqlCompact;
  const std::string v35 = edition + "v3.5\\ENU", v40 = edition + "v4.0\\ENU";
  std::int32_t result = -1;
  if (StartsWith(r.Text(v35, "DesktopRuntimeVersion"), "3.5")) {
    result = 0;
    const std::optional<std::string> servicePack = r.Text(v35, "DesktopRuntimeServicePackLevel");
    if (StartsWith(servicePack, "1")) result = 1;
    if (StartsWith(servicePack, "2")) result = 2;
  }
  if (StartsWith(r.Text(v40, "DesktopRuntimeVersion"), "4.0")) result = 3;
  return result;
}

// One value that names a SQL Server Express version.
struct SqlExpressMark {
  const char* key;  // below runtime_key::kSqlServer
  const char* value;
  const char* text;
  std::int8_t code;
};

// In the order of the checks: a later match overrides an earlier one.
constexpr const char* kClientTools = "\\90\\Tools\\ClientSetup\\CurrentVersion";
constexpr const char* kExpressInstance = "\\SQLEXPRESS\\MSSQLServer\\CurrentVersion";
constexpr const char* kServer2008 = "\\SQLSERVER2008\\MSSQLServer\\CurrentVersion";
constexpr const char* kRedist = " 2008 Redist\\SQLNCLI10\\1033\\CurrentVersion";
constexpr const char* kNativeClient = " Native Client 10.0\\CurrentVersion";
constexpr SqlExpressMark kSqlExpressMarks[] = {
    {kClientTools, "CurrentVersion", "9.0", 0},
    {kClientTools, "CurrentVersion", "9.00.2047", 1},
    {kClientTools, "CurrentVersion", "9.00.3042", 2},
    {kClientTools, "CurrentVersion", "9.00.4035", 3},
    {kClientTools, "CurrentVersion", "9.0.5000", 4},
    {kExpressInstance, "CurrentVersion", "10.0", 5},
    {kExpressInstance, "CurrentVersion", "9.00.2047", 1},  // 2005 SP1, as in the client tools
    {kExpressInstance, "CurrentVersion", "9.00.3042", 2},  // 2005 SP2
    {kExpressInstance, "CurrentVersion", "9.00.4035", 3},
    {kExpressInstance, "CurrentVersion", "9.0.5000", 4},
    {kServer2008, "CurrentVersion", "10.0", 5},
    {kRedist, "Version", "10.1", 6},
    {kNativeClient, "Version", "10.1", 6},
    {kRedist, "Version", "10.50", 7},
    {kNativeClient, "Version", "10.50", 7},
};

std::int32_t SqlExpressIn(View& r) {
  std::int32_t result = -1;
  for (const SqlExpressMark& mark : kSqlExpressMarks)
    if (r.TextIs(std::string(runtime_key::kSqlServer) + mark.key, mark.value, mark.text)) result = mark.code;
  return result;
}

// The names of the key's sub-keys in both views; nullopt when the key is
// in neither.
std::optional<std::vector<std::string>> SubKeysOfViews(IRegistry& registry, const char* key) {
  std::optional<std::vector<std::string>> names;
  for (RegistryView view : kViews) {
    if (std::optional<std::vector<std::string>> found = registry.SubKeys(RegistryRoot::LocalMachine, key, view)) {
      if (!names) names.emplace();
      names->insert(names->end(), found->begin(), found->end());
    }
  }
  return names;
}

}  // namespace

std::int32_t GetDotNetVersion(IRegistry& registry) { return BestOfViews(registry, DotNetIn); }

std::string GetIEVersion(IRegistry& registry) {
  std::string best;
  for (RegistryView view : kViews) {
    View reader(registry, view);
    const std::optional<std::string> version = reader.Text(runtime_key::kInternetExplorer, "Version");
    // The 64-bit view's text only when it is the higher version.
    if (version && (best.empty() || (RuntimeVersionAtLeast(*version, best) && !RuntimeVersionAtLeast(best, *version))))
      best = *version;
  }
  return best;
}

std::string GetAcrobatReaderVersion(IRegistry& registry) {
  const std::optional<std::vector<std::string>> names = SubKeysOfViews(registry, runtime_key::kAcrobatReader);
  if (!names) return "5.0";
  double best = 0;
  std::string text = "0.0";
  for (const std::string& name : *names) {
    const std::optional<double> number = ReadDecimal(name);
    if (number && *number > best) {
      best = *number;
      text = MajorAndMinorDigit(name);
    }
  }
  return text;
}

std::string GetJavaVersion(IRegistry& registry) {
  const std::optional<std::vector<std::string>> names = SubKeysOfViews(registry, runtime_key::kJava);
  if (!names) return "1.0";
  double best = 0;
  std::string text = "0.0";
  for (const std::string& name : *names) {
    if (name.size() < 3 || name[1] != '.') continue;
    const std::optional<double> number = ReadDecimal(std::string_view(name).substr(0, 3));
    if (number && *number > best) {
      best = *number;
      text = name.substr(0, 3);
    }
  }
  return text;
}

std::int32_t GetSqlCompactVersion(IRegistry& registry) { return BestOfViews(registry, SqlCompactIn); }

std::int32_t GetSqlExpressVersion(IRegistry& registry) { return BestOfViews(registry, SqlExpressIn); }

}  // namespace qz
