/*
 * Tests how installed runtimes are read from HKEY_LOCAL_MACHINE: the .NET and SQL Server codes,
 * the Internet Explorer text, the Acrobat Reader and Java versions taken from sub-key names, and
 * the RuntimeVersionAtLeast and ReadDecimal helpers. Each test plants rows of Plant into a fresh
 * FakeRegistry with Planted, which has two views by default. It then compares each detector's
 * answer with the row's expected result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "doubles/FakeRegistry.h"
#include "sysinfo/RuntimeVersion.h"
#include "sysinfo/Runtimes.h"

namespace qz {
namespace {

constexpr RegistryView kOwn = RegistryView::Own;
constexpr RegistryView kWide = RegistryView::Wide64;

// One key, or one value in it, planted below HKEY_LOCAL_MACHINE.
struct Plant {
  std::string key;
  const char* value = nullptr;  // null: the key alone
  RegistryValue data;
  // Rows land in the program's own view unless they name Wide64.
  RegistryView view = kOwn;
};
// Key plants the key alone, Text a string value and Number a DWORD value.
Plant Key(std::string key, RegistryView view = kOwn) { return {std::move(key), nullptr, {}, view}; }
Plant Text(std::string key, const char* value, const std::string& text, RegistryView view = kOwn) {
  return {std::move(key), value, StringValue(text), view};
}
Plant Number(std::string key, const char* value, std::uint32_t number, RegistryView view = kOwn) {
  return {std::move(key), value, DwordValue(number), view};
}

// A registry of 64-bit Windows (two views) unless a row says otherwise.
test::FakeRegistry Planted(const std::vector<Plant>& plants, bool sixtyFourBit = true) {
  test::FakeRegistry registry;
  registry.sixtyFourBit = sixtyFourBit;
  for (const Plant& p : plants) {
    // A row with a value name plants that value; one without plants only the key.
    if (p.value)
      registry.SetValue(RegistryRoot::LocalMachine, p.key, p.value, p.data, p.view);
    else
      registry.MakeKey(RegistryRoot::LocalMachine, p.key, p.view);
  }
  return registry;
}

// The path ends in a backslash so that a version name such as "v3.5" or "v4\Client" can be
// appended directly.
const std::string kNdp = "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\";
// Plants the Install DWORD under the version's key, set to 1 unless the row gives another value.
Plant Ndp(const std::string& version, std::uint32_t install = 1, RegistryView view = kOwn) {
  return Number(kNdp + version, "Install", install, view);
}

// Codes from the table: -1 for nothing, 0 for the 1.0 policy key, 1 for 1.1, 2 for 2.0, 3 for 3.0,
// 4 for 3.5, 6 for 3.5 SP1, 5 for SP1 with the client profile, 7 for 4 Client, 8 for 4 Full and 9
// for 4.5. 3.0 counts only on a 2.0 and 3.5 only on a 3.0. Each view is judged on its own and the
// higher code wins.
TEST(RuntimesTest, DotNetCodeFollowsTheFrameworksThatBuildOnEachOther) {
  const Plant policy = Key("SOFTWARE\\Microsoft\\.NETFramework\\Policy\\v1.0");
  const Plant client35 = Number("SOFTWARE\\Microsoft\\NET Framework Setup\\DotNetClient\\v3.5", "Install", 1);
  struct Case {
    const char* what;
    std::vector<Plant> plants;
    std::int32_t code;
    // Rows run with two views unless they say otherwise. On 32-bit Windows a plant into Wide64
    // lands in the single registry and is still found.
    bool sixtyFourBit = true;
  } cases[] = {
      {"nothing", {}, -1},
      {"only the 1.0 policy key", {policy}, 0},
      {"1.1", {policy, Ndp("v1.1.4322")}, 1},
      {"1.1 with Install 0", {policy, Ndp("v1.1.4322", 0)}, 0},
      {"2.0", {Ndp("v2.0.50727")}, 2},
      {"3.0 without 2.0 does not count", {Ndp("v1.1.4322"), Ndp("v3.0")}, 1},
      {"3.0 on 2.0", {Ndp("v2.0.50727"), Ndp("v3.0")}, 3},
      {"3.5 without 3.0 does not count", {Ndp("v2.0.50727"), Ndp("v3.5")}, 2},
      {"3.5 on 3.0", {Ndp("v2.0.50727"), Ndp("v3.0"), Ndp("v3.5")}, 4},
      {"3.5 SP1", {Ndp("v2.0.50727"), Ndp("v3.0"), Ndp("v3.5"), Number(kNdp + "v3.5", "SP", 1)}, 6},
      {"3.5 SP2 is no SP1", {Ndp("v2.0.50727"), Ndp("v3.0"), Ndp("v3.5"), Number(kNdp + "v3.5", "SP", 2)}, 4},
      {"3.5 SP1 with the client profile",
       {Ndp("v2.0.50727"), Ndp("v3.0"), Ndp("v3.5"), Number(kNdp + "v3.5", "SP", 1), client35},
       5},
      {"client profile without SP1", {Ndp("v2.0.50727"), Ndp("v3.0"), Ndp("v3.5"), client35}, 4},
      {"4 client", {Ndp("v4\\Client")}, 7},
      {"4 full over 3.5 SP1",
       {Ndp("v2.0.50727"), Ndp("v3.0"), Ndp("v3.5"), Number(kNdp + "v3.5", "SP", 1), Ndp("v4\\Client"),
        Ndp("v4\\Full")},
       8},
      {"4.5", {Ndp("v4\\Full"), Ndp("v4.5")}, 9},
      {"Install as text is not installed", {Text(kNdp + "v2.0.50727", "Install", "1")}, -1},
      {"a value of the wrong type does not end the detection",
       {Text(kNdp + "v2.0.50727", "Install", "1"), Ndp("v4\\Full")},
       8},
      {"registered in the 64-bit view only", {Ndp("v4\\Full", 1, kWide)}, 8},
      {"the better view wins", {Ndp("v2.0.50727", 1, kOwn), Ndp("v4\\Client", 1, kWide)}, 7},
      {"views are not mixed",  // 3.0 counts only on a 2.0 of its own view
       {Ndp("v2.0.50727", 1, kOwn), Ndp("v3.0", 1, kWide)},
       2},
      {"32-bit Windows: one registry", {Ndp("v4\\Full", 1, kWide)}, 8, false},
  };
  for (const Case& c : cases) {
    // Each row gets a fresh registry, so no plant carries over into the next row.
    test::FakeRegistry registry = Planted(c.plants, c.sixtyFourBit);
    EXPECT_EQ(GetDotNetVersion(registry), c.code) << c.what;
  }
}

// Only a string or expandable string counts. The own view is read first and the Wide64 view is
// used when the own view gives no usable text; an empty string is not usable. With nothing found
// the result is the empty string.
TEST(RuntimesTest, InternetExplorerVersionIsTheStoredText) {
  const std::string ie = "SOFTWARE\\Microsoft\\Internet Explorer";
  struct Case {
    const char* what;
    std::vector<Plant> plants;
    const char* version;
  } cases[] = {
      {"nothing", {}, ""},
      {"key without the value", {Key(ie)}, ""},
      {"text", {Text(ie, "Version", "9.11.9600.16384")}, "9.11.9600.16384"},
      {"expandable text", {{ie, "Version", StringValue("8.0.6001", reg_type::kExpandString)}}, "8.0.6001"},
      {"a number is not installed", {Number(ie, "Version", 9)}, ""},
      {"binary is not installed", {{ie, "Version", RegistryValue{reg_type::kBinary, "9.0"}}}, ""},
      {"64-bit view only", {Text(ie, "Version", "8.0.7600", kWide)}, "8.0.7600"},
      {"the own view's text first", {Text(ie, "Version", "9.0.8112.1"), Text(ie, "Version", "9.0.8112.2", kWide)},
       "9.0.8112.1"},
      {"an empty text in the own view", {Text(ie, "Version", ""), Text(ie, "Version", "9.0.8112", kWide)}, "9.0.8112"},
      {"a number in one view, text in the other", {Number(ie, "Version", 9), Text(ie, "Version", "7.0", kWide)}, "7.0"},
  };
  for (const Case& c : cases) {
    test::FakeRegistry registry = Planted(c.plants);
    EXPECT_EQ(GetIEVersion(registry), c.version) << c.what;
  }
}

TEST(RuntimesTest, AcrobatReaderAndJavaTakeTheHighestSubKeyName) {
  const std::string ar = "SOFTWARE\\Adobe\\Acrobat Reader";
  const std::string jre = "SOFTWARE\\JavaSoft\\Java Runtime Environment";
  // Plants one empty sub-key per name below the product key, in the given view.
  auto sub = [](const std::string& key, std::initializer_list<const char*> names, RegistryView view = kOwn) {
    std::vector<Plant> plants;
    for (const char* name : names) plants.push_back(Key(key + "\\" + name, view));
    return plants;
  };
  // Concatenates two plant lists; the first is taken by value so it can be extended and returned.
  auto join = [](std::vector<Plant> a, const std::vector<Plant>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* what;
    std::vector<Plant> plants;
    const char* acrobat;
    const char* java;
  } cases[] = {
      {"no product keys", {}, "5.0", "1.0"},
      {"product keys without sub-keys", {Key(ar), Key(jre)}, "0.0", "0.0"},
      {"several versions", join(sub(ar, {"7.0", "9.0", "10.0", "DC"}), sub(jre, {"1.6", "1.6.0_29", "1.7"})), "10.0",
       "1.7"},
      {"names that are no numbers",
       join(sub(ar, {"DC", "11.0.08", "x1.0", " 9.0"}), sub(jre, {"10", "11", "1.x", "1", "1.6a"})), "0.0",
       "1.6"},
      {"long minor", join(sub(ar, {"9.15"}), sub(jre, {"1.10"})), "9.1", "1.1"},
      {"a name without a point keeps its first character", sub(ar, {"11"}), "1", "1.0"},
      {"a lower name after a higher one", join(sub(ar, {"9.0", "10.0", "8.0"}), sub(jre, {"1.8", "1.7"})), "10.0",
       "1.8"},
      {"64-bit builds in the 64-bit view", join(sub(ar, {"11.0"}, kWide), sub(jre, {"1.8"}, kWide)), "11.0", "1.8"},
      {"the highest of both views",
       join(join(sub(ar, {"9.0"}), sub(ar, {"11.0"}, kWide)), join(sub(jre, {"1.8"}), sub(jre, {"1.7"}, kWide))),
       "11.0", "1.8"},
  };
  for (const Case& c : cases) {
    test::FakeRegistry registry = Planted(c.plants);
    EXPECT_EQ(GetAcrobatReaderVersion(registry), c.acrobat) << c.what;
    EXPECT_EQ(GetJavaVersion(registry), c.java) << c.what;
  }
}

// Expected codes: 3.5 runtime text "3.5.8080.0" gives 0, service pack text "1" gives 1 and "2"
// gives 2, any other level gives 0, and a 4.0 runtime gives 3 whatever 3.5 shows. A level without
// the 3.5 runtime, or a runtime text of another release, gives -1. Values of the wrong type are
// skipped without ending the detection.
TEST(RuntimesTest, SqlCompactCodeFromRuntimeVersionAndServicePack) {
  const std::string v35 = "SOFTWARE\\Microsoft\\Microsoft SQL Server Compact Edition\\v3.5\\ENU";
  const std::string v40 = "SOFTWARE\\Microsoft\\Microsoft SQL Server Compact Edition\\v4.0\\ENU";
  const Plant runtime35 = Text(v35, "DesktopRuntimeVersion", "3.5.8080.0");
  auto servicePack = [&](const std::string& level) { return Text(v35, "DesktopRuntimeServicePackLevel", level); };
  const Plant runtime40 = Text(v40, "DesktopRuntimeVersion", "4.0.8876.1");
  struct Case {
    const char* what;
    std::vector<Plant> plants;
    std::int32_t code;
  } cases[] = {
      {"nothing", {}, -1},
      {"3.5", {runtime35}, 0},
      {"3.5 SP1", {runtime35, servicePack("1")}, 1},
      {"3.5 SP2", {runtime35, servicePack("2")}, 2},
      {"3.5 with another level", {runtime35, servicePack("3")}, 0},
      {"3.5 with an empty level", {runtime35, servicePack("")}, 0},
      {"3.5 with the level as a number", {runtime35, Number(v35, "DesktopRuntimeServicePackLevel", 2)}, 0},
      {"a level without the 3.5 runtime", {servicePack("2")}, -1},
      {"3.5 SP2 and 4.0 beside it", {runtime35, servicePack("2"), runtime40}, 3},
      {"4.0 alone", {runtime40}, 3},
      {"a runtime version of another release", {Text(v35, "DesktopRuntimeVersion", "3.0.5300.0")}, -1},
      {"a runtime version as a number does not end the detection",
       {Number(v35, "DesktopRuntimeVersion", 35), runtime40},
       3},
      {"64-bit view only", {Text(v35, "DesktopRuntimeVersion", "3.5.8080.0", kWide)}, 0},
  };
  for (const Case& c : cases) {
    test::FakeRegistry registry = Planted(c.plants);
    EXPECT_EQ(GetSqlCompactVersion(registry), c.code) << c.what;
  }
}

// Each known value maps to a code: Tools or SQLEXPRESS 9.00.2047, 9.00.3042, 9.00.4035 and
// 9.0.5000 give 1 to 4, Tools 9.0 gives 0, SQL Server 10.0 gives 5, and Redist or Native Client
// 10.1 and 10.50 give 6 and 7. The last matching value in the detector's order decides, even when
// it is lower, as the mixed rows show.
TEST(RuntimesTest, SqlExpressCodeFromTheLastMatchingValue) {
  const std::string server = "SOFTWARE\\Microsoft\\Microsoft SQL Server";
  const std::string tools = server + "\\90\\Tools\\ClientSetup\\CurrentVersion";
  const std::string express = server + "\\SQLEXPRESS\\MSSQLServer\\CurrentVersion";
  const std::string server2008 = server + "\\SQLSERVER2008\\MSSQLServer\\CurrentVersion";
  const std::string redist = server + " 2008 Redist\\SQLNCLI10\\1033\\CurrentVersion";
  const std::string nativeClient = server + " Native Client 10.0\\CurrentVersion";
  struct Case {
    std::vector<Plant> plants;
    std::int32_t code;
  } cases[] = {
      {{}, -1},
      {{Text(tools, "CurrentVersion", "9.0")}, 0},
      {{Text(tools, "CurrentVersion", "9.00.2047")}, 1},
      {{Text(tools, "CurrentVersion", "9.00.3042")}, 2},
      {{Text(tools, "CurrentVersion", "9.00.4035")}, 3},
      {{Text(tools, "CurrentVersion", "9.0.5000")}, 4},
      {{Text(tools, "CurrentVersion", "9.00.1399")}, -1},
      {{Text(tools, "CurrentVersion", "9.00")}, -1},
      {{Text(express, "CurrentVersion", "10.0")}, 5},
      {{Text(express, "CurrentVersion", "9.00.2047")}, 1},
      {{Text(express, "CurrentVersion", "9.00.3042")}, 2},
      {{Text(express, "CurrentVersion", "9.00.4035")}, 3},
      {{Text(express, "CurrentVersion", "9.0.5000")}, 4},
      {{Text(server2008, "CurrentVersion", "10.0")}, 5},
      {{Text(redist, "Version", "10.1")}, 6},
      {{Text(nativeClient, "Version", "10.1")}, 6},
      {{Text(redist, "Version", "10.50")}, 7},
      {{Text(nativeClient, "Version", "10.50")}, 7},
      // The last matching value wins, lower or not.
      {{Text(tools, "CurrentVersion", "9.00.4035"), Text(nativeClient, "Version", "10.50")}, 7},
      {{Text(express, "CurrentVersion", "10.0"), Text(tools, "CurrentVersion", "9.0.5000")}, 5},
      {{Text(tools, "CurrentVersion", "9.0.5000"), Text(express, "CurrentVersion", "9.00.2047")}, 1},
      {{Number(express, "CurrentVersion", 10), Text(redist, "Version", "10.1")}, 6},
      {{Text(redist, "Version", "10.50", kWide)}, 7},
      {{Text(redist, "Version", "10.1"), Text(tools, "CurrentVersion", "9.0", kWide)}, 6},
  };
  // The rows carry no description, so a failure is reported by its row index.
  int row = 0;
  for (const Case& c : cases) {
    test::FakeRegistry registry = Planted(c.plants);
    EXPECT_EQ(GetSqlExpressVersion(registry), c.code) << "row " << row;
    ++row;
  }
}

// Versions are compared by the major number and the first minor digit, so 9.10 counts as 9.1 and
// 1.10 as 1.1. The exact text "X (10.0)" stands for 10.0, while "X (10.00)" is no number and
// fails. Text without a point keeps only its first character: "12" becomes 1, which is below 5.0,
// and "2,5" requires 2. An empty installed or required text fails.
TEST(RuntimeVersionTest, ComparesMajorAndFirstMinorDigit) {
  struct Case {
    const char* installed;
    const char* required;
    bool atLeast;
  } cases[] = {
      {"9.0", "9.0", true},
      {"9.0.8112.16421", "8.0", true},
      {"7.0", "8.0", false},
      {"9.10.9200.16384", "X (10.0)", false},  // compared as 9.1
      {"10.0.9200", "X (10.0)", true},
      {"11.0", "X (10.0)", true},
      {"10.0", "X (10.00)", false},  // not the special text: "X (" is no number
      {"1.7", "1.6", true},
      {"1.10", "1.6", false},  // 1.1
      {"", "3.0", false},      // nothing installed
      {"5.0", "", false},      // an empty requirement is no number
      {"0.0", "0.0", true},
      {"5.0", "5", true},
      {"6", "5.9", true},
      {"12", "5.0", false},  // a text without a point keeps its first character
      {"abc", "1.0", false},
      {"2.0", "2,5", true},  // no point: the first character, 2, is required
      {"2.0", "-1.0", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RuntimeVersionAtLeast(c.installed, c.required), c.atLeast) << c.installed << " vs " << c.required;
}

// A decimal is an optional sign followed by digits with at most one point and at least one digit.
// Spaces, a comma, an exponent or a hex prefix make the whole text fail.
TEST(RuntimeVersionTest, DecimalNumbersAreDigitsWithOnePoint) {
  EXPECT_EQ(ReadDecimal("10.0"), 10.0);
  EXPECT_EQ(ReadDecimal("9.15"), 9.15);
  EXPECT_EQ(ReadDecimal("7"), 7.0);
  EXPECT_EQ(ReadDecimal("9."), 9.0);
  EXPECT_EQ(ReadDecimal(".5"), 0.5);
  EXPECT_EQ(ReadDecimal("-1.5"), -1.5);
  EXPECT_EQ(ReadDecimal("+2"), 2.0);
  for (const char* bad : {"", ".", "-", "1.2.3", "DC", " 1.0", "1.0 ", "1,0", "1e3", "0x10"})
    EXPECT_EQ(ReadDecimal(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace qz
