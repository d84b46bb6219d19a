/*
 * Checks the system queries start-up relies on, each driven through fakes that both answer and
 * record what they were asked. The areas covered are version naming, WOW64 detection, group
 * membership and administrator rights, process lookup by name, file version strings, registered
 * owner and organisation, and the internet probe. The fakes' logs (wow64Queries, sidRequests,
 * checked, tokensRead, queried, opened) let a test prove which calls were made and in what order,
 * not only the result. For example, the process token is read only after the thread turns out to
 * have none. Every case starts from fresh fakes and overrides only the fields it needs.
 */
#include <gtest/gtest.h>

#include "doubles/FakeRegistrySystem.h"
#include "doubles/FakeSysInfo.h"
#include "sysinfo/SystemInfo.h"

namespace qz {
namespace {

using test::FakeInternet;
using test::FakeSystemQueries;
using test::FakeProcessQueries;
using test::FakeRegistry;
using test::FakeSecurity;
using test::FakeVersionResources;

// Values for the platform field of OsVersion, named kNT and k9x. The cases also use 0 as a
// platform that is neither.
constexpr std::uint32_t kNT = 2, k9x = 1;

// ---- IsWow64 ----------------------------------------------------------------

TEST(IsWow64, FollowsTheSystemsAnswerAndFalseWithoutTheFunction) {
  // Only a Wow64 answer gives true. An absent function counts as not WOW64 rather than as an
  // error.
  struct Case {
    Wow64Answer answer;
    bool expected;
  } cases[] = {
      {Wow64Answer::FunctionAbsent, false},
      {Wow64Answer::Native, false},
      {Wow64Answer::Wow64, true},
  };
  for (const Case& c : cases) {
    FakeProcessQueries processes;
    processes.wow64 = c.answer;
    EXPECT_EQ(TOSInfo::IsWow64(processes), c.expected) << static_cast<int>(c.answer);
  }
}

TEST(IsWow64, AFailingCallRaisesBadProcessHandle) {
  FakeProcessQueries processes;
  processes.wow64 = Wow64Answer::CallFailed;
  try {
    // A failed query raises Error with the message checked below instead of returning false.
    TOSInfo::IsWow64(processes);
    FAIL() << "no error raised";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Bad process handle");
  }
}

// ---- GetOSName --------------------------------------------------------------

TEST(GetOSName, MapsEveryVersionOfTheTable) {
  // Per the table, 4.0 is WinNT only on the NT platform, and any other platform, 0 included, gives
  // Win9x. 4.10 and 4.90 are Win9x even on NT, while 4.1 and 4.20 are unknown. 5.2 is WinXP only
  // under WOW64 and Server 2003 otherwise. 6.2, 6.3 and 10.0 are unknown, yet any 7.x counts as
  // Win7.
  struct Case {
    std::uint32_t major, minor, platform;
    Wow64Answer wow64;
    const char* expected;
  } cases[] = {
      {4, 0, kNT, Wow64Answer::FunctionAbsent, "WinNT"},
      {4, 0, k9x, Wow64Answer::FunctionAbsent, "Win9x"},
      {4, 0, 0, Wow64Answer::FunctionAbsent, "Win9x"},
      {4, 10, k9x, Wow64Answer::FunctionAbsent, "Win9x"},
      {4, 90, k9x, Wow64Answer::FunctionAbsent, "Win9x"},
      {4, 10, kNT, Wow64Answer::FunctionAbsent, "Win9x"},
      {4, 1, kNT, Wow64Answer::FunctionAbsent, "WinUnknow"},
      {4, 20, k9x, Wow64Answer::FunctionAbsent, "WinUnknow"},
      {5, 0, kNT, Wow64Answer::FunctionAbsent, "Win2000"},
      {5, 1, kNT, Wow64Answer::Native, "WinXP"},
      {5, 1, kNT, Wow64Answer::FunctionAbsent, "WinXP"},
      // 64-bit XP and 64-bit Server 2003 both report 5.2 and run us under WOW64.
      {5, 2, kNT, Wow64Answer::Wow64, "WinXP"},
      {5, 2, kNT, Wow64Answer::Native, "WinSrv2003"},
      {5, 2, kNT, Wow64Answer::FunctionAbsent, "WinSrv2003"},
      {5, 3, kNT, Wow64Answer::Native, "WinUnknow"},
      {6, 0, kNT, Wow64Answer::Native, "WinVista"},
      {6, 0, kNT, Wow64Answer::Wow64, "WinVista"},
      {6, 1, kNT, Wow64Answer::Native, "Win7"},
      {6, 1, kNT, Wow64Answer::Wow64, "Win7"},
      {6, 2, kNT, Wow64Answer::Wow64, "WinUnknow"},
      {6, 3, kNT, Wow64Answer::Native, "WinUnknow"},
      {7, 0, kNT, Wow64Answer::Native, "Win7"},
      {7, 5, kNT, Wow64Answer::Native, "Win7"},
      {10, 0, kNT, Wow64Answer::Wow64, "WinUnknow"},
      {3, 51, kNT, Wow64Answer::FunctionAbsent, "WinUnknow"},
      {0, 0, 0, Wow64Answer::FunctionAbsent, "WinUnknow"},
  };
  for (const Case& c : cases) {
    FakeSystemQueries system;
    system.version = OsVersion{c.major, c.minor, 0, c.platform};
    FakeProcessQueries processes;
    processes.wow64 = c.wow64;
    EXPECT_EQ(GetOSName(system, processes), c.expected) << c.major << "." << c.minor << " platform " << c.platform;
    // Only 5.2 needs to know whether the system is 64-bit.
    EXPECT_EQ(processes.wow64Queries, c.major == 5 && c.minor == 2 ? 1 : 0) << c.major << "." << c.minor;
  }
}

TEST(GetOSName, AFailedVersionQueryIsUnknown) {
  FakeSystemQueries system;
  // nullopt stands for a failed version query.
  system.version = std::nullopt;
  FakeProcessQueries processes;
  EXPECT_EQ(GetOSName(system, processes), "WinUnknow");
}

TEST(GetOSName, On52TheWow64FailureComesThrough) {
  FakeSystemQueries system;
  system.version = FakeSystemQueries::NT(5, 2);
  FakeProcessQueries processes;
  processes.wow64 = Wow64Answer::CallFailed;
  // GetOSName does not catch the WOW64 failure on 5.2; it comes through as EWow64.
  EXPECT_THROW(GetOSName(system, processes), EWow64);
}

// ---- IsGroupMember and IsAdmin ---------------------------------------------

TEST(IsGroupMember, OffNTEveryUserIsAMemberWithoutAsking) {
  // Failing tokens and no CheckTokenMembership prove that the 9x answer comes without any security
  // call, as the empty sidRequests also shows.
  for (const std::optional<OsVersion>& version :
       {std::optional<OsVersion>(FakeSystemQueries::Win9x(0)), std::optional<OsVersion>(FakeSystemQueries::Win9x(90))}) {
    FakeSystemQueries system;
    system.version = version;
    FakeSecurity security;
    security.hasCheckTokenMembership = false;
    security.threadToken = FakeSecurity::Failed();
    security.processToken = FakeSecurity::Failed();
    EXPECT_TRUE(IsGroupMember(system, security, group_rid::kAdministrators));
    EXPECT_TRUE(IsAdmin(system, security));
    EXPECT_TRUE(security.sidRequests.empty());
  }
}

TEST(IsGroupMember, NoSidNoMembership) {
  FakeSystemQueries system;
  FakeSecurity security;
  // Without a SID, nothing is checked or read, even though memberOf lists 544.
  security.canBuildSid = false;
  security.memberOf = {FakeSecurity::Sid(544)};
  EXPECT_FALSE(IsGroupMember(system, security, 544));
  EXPECT_TRUE(security.checked.empty());
  EXPECT_TRUE(security.tokensRead.empty());
}

TEST(IsGroupMember, CheckTokenMembershipAnswersFromWindows2000On) {
  struct Case {
    std::vector<SidBytes> memberOf;
    bool fails;
    bool expected;
  } cases[] = {
      {{FakeSecurity::Sid(544)}, false, true},
      {{FakeSecurity::Sid(545)}, false, false},
      {{}, false, false},
      {{FakeSecurity::Sid(544)}, true, false},
  };
  // From major 5 on, with CheckTokenMembership present, the function is asked once for SID 544. A
  // failed check counts as no membership.
  for (std::uint32_t major : {5u, 6u, 10u}) {
    for (const Case& c : cases) {
      FakeSystemQueries system;
      FakeSecurity security;
      security.versionMajor = major;
      security.memberOf = c.memberOf;
      security.checkFails = c.fails;
      // The token must not be consulted on this path.
      security.threadToken = FakeSecurity::Token({{FakeSecurity::Sid(544), group_attribute::kEnabled}});
      EXPECT_EQ(IsGroupMember(system, security, 544), c.expected) << major << " fails " << c.fails;
      EXPECT_EQ(security.checked, std::vector<SidBytes>{FakeSecurity::Sid(544)});
      EXPECT_TRUE(security.tokensRead.empty());
    }
  }
}

TEST(IsGroupMember, WalksTheTokenOnNT4OrWithoutCheckTokenMembership) {
  struct Setting {
    std::uint32_t major;
    bool hasCheck;
  } settings[] = {{4, true}, {4, false}, {5, false}, {6, false}};
  for (const Setting& s : settings) {
    FakeSystemQueries system;
    system.version = FakeSystemQueries::NT(s.major, 0);
    FakeSecurity security;
    security.versionMajor = s.major;
    security.hasCheckTokenMembership = s.hasCheck;
    security.memberOf = {FakeSecurity::Sid(544)};
    security.processToken = FakeSecurity::Token({});
    EXPECT_FALSE(IsGroupMember(system, security, 544)) << s.major << " " << s.hasCheck;
    EXPECT_TRUE(security.checked.empty());
    // With no thread token set, the walk reads the thread first and then the process.
    EXPECT_EQ(security.tokensRead, (std::vector<TokenSource>{TokenSource::Thread, TokenSource::Process}));
  }
}

TEST(IsGroupMember, ATokenGroupCountsOnlyWhenEnabledAndNotDenyOnly) {
  const SidBytes admins = FakeSecurity::Sid(544), users = FakeSecurity::Sid(545);
  // A group counts only with the enabled bit set and the deny-only bit clear. Other bits, the high
  // logon-id bits included, make no difference.
  constexpr std::uint32_t kMandatory = 0x1, kEnabledByDefault = 0x2, kEnabled = 0x4, kOwner = 0x8, kDenyOnly = 0x10,
                          kLogonId = 0xC0000000u;
  struct Case {
    const char* name;
    std::vector<TokenGroup> groups;
    bool expected;
  } cases[] = {
      {"enabled", {{admins, kEnabled}}, true},
      {"the usual attributes", {{admins, kMandatory | kEnabledByDefault | kEnabled | kOwner}}, true},
      {"high bits", {{admins, kEnabled | kLogonId}}, true},
      {"disabled", {{admins, kEnabledByDefault}}, false},
      {"deny-only", {{admins, kDenyOnly}}, false},
      {"deny-only, enabled bit set", {{admins, kEnabled | kDenyOnly}}, false},
      {"another group enabled", {{users, kEnabled}}, false},
      {"deny-only entry before an enabled one", {{admins, kDenyOnly}, {users, kEnabled}, {admins, kEnabled}}, true},
      {"no groups", {}, false},
  };
  // The three-entry case shows the walk continues past a deny-only match and an unrelated group to
  // a later enabled match.
  for (const Case& c : cases) {
    FakeSystemQueries system;
    system.version = FakeSystemQueries::NT(4, 0);
    FakeSecurity security;
    security.versionMajor = 4;
    security.threadToken = FakeSecurity::Token(c.groups);
    EXPECT_EQ(IsGroupMember(system, security, 544), c.expected) << c.name;
    // A thread token is the one in use: the process token is not read.
    EXPECT_EQ(security.tokensRead, std::vector<TokenSource>{TokenSource::Thread}) << c.name;
  }
}

// Only a missing thread token leads on to the process token. A thread token that fails ends with
// false without trying the process.
TEST(IsGroupMember, FallsBackToTheProcessTokenOnlyWhenTheThreadHasNone) {
  const TokenGroupsResult member = FakeSecurity::Token({{FakeSecurity::Sid(544), group_attribute::kEnabled}});
  const TokenGroupsResult notMember = FakeSecurity::Token({});
  using Sources = std::vector<TokenSource>;
  struct Case {
    const char* name;
    TokenGroupsResult thread, process;
    bool expected;
    Sources read;
  } cases[] = {
      {"no thread token, member by the process", FakeSecurity::NoToken(), member, true,
       Sources{TokenSource::Thread, TokenSource::Process}},
      {"no thread token, process token fails", FakeSecurity::NoToken(), FakeSecurity::Failed(), false,
       Sources{TokenSource::Thread, TokenSource::Process}},
      {"no thread token, process token is no member", FakeSecurity::NoToken(), notMember, false,
       Sources{TokenSource::Thread, TokenSource::Process}},
      {"thread token fails otherwise", FakeSecurity::Failed(), member, false, Sources{TokenSource::Thread}},
      {"thread token is no member", notMember, member, false, Sources{TokenSource::Thread}},
  };
  for (const Case& c : cases) {
    FakeSystemQueries system;
    system.version = FakeSystemQueries::NT(4, 0);
    FakeSecurity security;
    security.versionMajor = 4;
    security.threadToken = c.thread;
    security.processToken = c.process;
    EXPECT_EQ(IsGroupMember(system, security, 544), c.expected) << c.name;
    EXPECT_EQ(security.tokensRead, c.read) << c.name;
  }
}

// Administrators (544) is asked first and Power Users (547) only when that fails; either
// membership is enough.
TEST(IsAdmin, AdministratorsOrPowerUsersAskingPowerUsersOnlyWhenNeeded) {
  using Rids = std::vector<std::uint32_t>;
  struct Case {
    const char* name;
    std::vector<SidBytes> memberOf;
    bool expected;
    Rids asked;
  } cases[] = {
      {"administrator", {FakeSecurity::Sid(544)}, true, Rids{544}},
      {"administrator and power user", {FakeSecurity::Sid(544), FakeSecurity::Sid(547)}, true, Rids{544}},
      {"power user only", {FakeSecurity::Sid(547)}, true, Rids{544, 547}},
      {"plain user", {FakeSecurity::Sid(545)}, false, Rids{544, 547}},
      {"guest", {}, false, Rids{544, 547}},
  };
  for (const Case& c : cases) {
    FakeSystemQueries system;
    FakeSecurity security;
    security.memberOf = c.memberOf;
    EXPECT_EQ(IsAdmin(system, security), c.expected) << c.name;
    EXPECT_EQ(security.sidRequests, c.asked) << c.name;
  }
}

TEST(IsAdmin, APowerUserPassesOnTheTokenWalkingPathToo) {
  FakeSystemQueries system;
  system.version = FakeSystemQueries::NT(4, 0);
  FakeSecurity security;
  security.versionMajor = 4;
  // Administrators is deny-only here, so only the enabled Power Users entry makes the user an
  // admin on the NT 4 token walk.
  security.processToken = FakeSecurity::Token({{FakeSecurity::Sid(544), group_attribute::kUseForDenyOnly},
                                               {FakeSecurity::Sid(547), group_attribute::kEnabled}});
  EXPECT_TRUE(IsAdmin(system, security));
}

// ---- FindProcess ------------------------------------------------------------

TEST(FindProcess, ComparesTheFileNameOnNTAndTheWholePathOn9x) {
  // The NT list holds bare file names, with tool.exe twice so the first id, 42, must win. The
  // high-byte names test case folding in code page 1252, and the 9x list holds full upper-case
  // paths.
  const std::vector<ProcessEntry> nt = {{4, "System"}, {17, "explorer.exe"}, {42, "tool.exe"}, {43, "tool.exe"},
                                        {50, "\xE9" "diteur.exe"}, {60, "\x9A" "ef.exe"}, {61, "a\xF7" "b.exe"},
                                        {62, "\xFF" "z.exe"}};
  const std::vector<ProcessEntry> w9x = {{0xFFF1, "C:\\WINDOWS\\EXPLORER.EXE"}, {0xFFF2, "C:\\APPS\\TOOL.EXE"}};
  // On NT only the argument's file-name part is compared, so a folder or a drive prefix such as C:
  // is ignored, but the name must match whole. There is no prefix match and no trimming, and a
  // path ending in a backslash has an empty name. On 9x the whole path is compared without case,
  // so a bare name or another drive finds nothing.
  struct Case {
    std::uint32_t platform;
    const std::vector<ProcessEntry>* processes;
    const char* name;
    std::int32_t expected;
  } cases[] = {
      {kNT, &nt, "C:\\Apps\\Tool.EXE", 42},
      {kNT, &nt, "D:\\elsewhere\\TOOL.exe", 42},
      {kNT, &nt, "tool.exe", 42},
      {kNT, &nt, "TOOL.EXE", 42},
      {kNT, &nt, "C:tool.exe", 42},
      {kNT, &nt, "EXPLORER.EXE", 17},
      {kNT, &nt, "\xC9" "DITEUR.EXE", 50},
      // Case as the code page has it (1252 here), not only A-Z.
      {kNT, &nt, "\x8A" "EF.EXE", 60},
      {kNT, &nt, "A\xF7" "B.EXE", 61},
      {kNT, &nt, "A\xD7" "B.EXE", -1},  // the division sign is not the small multiplication sign
      {kNT, &nt, "\x9F" "Z.EXE", 62},
      {kNT, &nt, "tool.ex", -1},
      {kNT, &nt, "tool.exe ", -1},
      {kNT, &nt, "other.exe", -1},
      {kNT, &nt, "", -1},
      {kNT, &nt, "C:\\Apps\\", -1},
      {k9x, &w9x, "C:\\Apps\\Tool.EXE", 0xFFF2},
      {k9x, &w9x, "c:\\apps\\tool.exe", 0xFFF2},
      {k9x, &w9x, "tool.exe", -1},
      {k9x, &w9x, "D:\\APPS\\TOOL.EXE", -1},
  };
  for (const Case& c : cases) {
    FakeSystemQueries system;
    // NT cases run as 6.1 and 9x cases as 4.10.
    system.version = OsVersion{c.platform == kNT ? 6u : 4u, c.platform == kNT ? 1u : 10u, 0, c.platform};
    FakeProcessQueries processes;
    processes.processes = *c.processes;
    EXPECT_EQ(FindProcess(system, processes, c.name), c.expected) << c.name << " platform " << c.platform;
    // IsProcessRunning is true exactly when FindProcess finds an id other than -1.
    EXPECT_EQ(IsProcessRunning(system, processes, c.name), c.expected != -1) << c.name;
  }
}

TEST(FindProcess, NoSnapshotOrNoProcessesFindsNothing) {
  FakeSystemQueries system;
  FakeProcessQueries processes;
  // nullopt stands for a failed snapshot. It and an empty list both give -1.
  processes.processes = std::nullopt;
  EXPECT_EQ(FindProcess(system, processes, "tool.exe"), -1);
  EXPECT_FALSE(IsProcessRunning(system, processes, "tool.exe"));
  processes.processes = std::vector<ProcessEntry>{};
  EXPECT_EQ(FindProcess(system, processes, "tool.exe"), -1);
}

TEST(FindProcess, AProcessIdBeyondInt32ComesBackAsItsBits) {
  // Windows 9x ids are addresses; the result keeps the 32 bits.
  FakeSystemQueries system;
  system.version = FakeSystemQueries::Win9x(10);
  FakeProcessQueries processes;
  processes.processes = std::vector<ProcessEntry>{{0xFFFA1234u, "C:\\APPS\\TOOL.EXE"}};
  // 0xFFFA1234 comes back as the int32 with the same bits, -388556, which stays distinct from the
  // -1 of not found.
  EXPECT_EQ(FindProcess(system, processes, "C:\\Apps\\Tool.exe"), static_cast<std::int32_t>(0xFFFA1234u));
}

// ---- GetFileVersion ---------------------------------------------------------

TEST(GetFileVersion, LooksUpFileVersionUnderTheFirstTranslation) {
  // The sub-block takes the first translation's language, then its code page, each as four
  // upper-case hex digits with leading zeros. For example, 0xABCD and 0x00EF give ABCD00EF.
  struct Case {
    std::uint16_t language, codePage;
    const char* subBlock;
  } cases[] = {
      {0x0409, 0x04B0, "\\StringFileInfo\\040904B0\\FileVersion"},
      {0x0407, 0x04E4, "\\StringFileInfo\\040704E4\\FileVersion"},
      {0x0000, 0x0000, "\\StringFileInfo\\00000000\\FileVersion"},
      {0xABCD, 0x00EF, "\\StringFileInfo\\ABCD00EF\\FileVersion"},
      {0x0C0A, 0xFDE9, "\\StringFileInfo\\0C0AFDE9\\FileVersion"},
  };
  for (const Case& c : cases) {
    FakeVersionResources versions;
    versions.files["C:\\app.exe"] = {VersionTranslation{c.language, c.codePage}, {{c.subBlock, "1.2.3.4"}}};
    EXPECT_EQ(GetFileVersion(versions, "C:\\app.exe"), "1.2.3.4") << c.subBlock;
    // Exactly one query is made, for that sub-block.
    EXPECT_EQ(versions.queried, std::vector<std::string>{c.subBlock});
  }
}

// Each path lacks one part: the resource, the translation, the FileVersion string, a string under
// the right translation, or a non-empty value. Every one gives "" without an error.
TEST(GetFileVersion, EmptyWhenAnyPartIsMissing) {
  FakeVersionResources versions;
  versions.files["C:\\noTranslation.dll"] = {std::nullopt, {{"\\StringFileInfo\\040904B0\\FileVersion", "1.0"}}};
  versions.files["C:\\noString.dll"] = {VersionTranslation{0x0409, 0x04B0},
                                        {{"\\StringFileInfo\\040904B0\\ProductVersion", "1.0"}}};
  versions.files["C:\\otherTranslation.dll"] = {VersionTranslation{0x0409, 0x04B0},
                                                {{"\\StringFileInfo\\040904E4\\FileVersion", "1.0"}}};
  versions.files["C:\\empty.dll"] = {VersionTranslation{0x0409, 0x04B0},
                                     {{"\\StringFileInfo\\040904B0\\FileVersion", ""}}};
  for (const char* path :
       {"C:\\noResource.dll", "C:\\noTranslation.dll", "C:\\noString.dll", "C:\\otherTranslation.dll", "C:\\empty.dll"})
    EXPECT_EQ(GetFileVersion(versions, path), "") << path;
}

TEST(GetFileVersion, KeepsTheStringAsStored) {
  FakeVersionResources versions;
  versions.files["a.exe"] = {VersionTranslation{0x0409, 0x04B0},
                             {{"\\StringFileInfo\\040904B0\\FileVersion", " 5.1.2600.5512 (xpsp.080413-2111) "}}};
  // The string is returned as stored, spaces and trailing text included, with no parsing.
  EXPECT_EQ(GetFileVersion(versions, "a.exe"), " 5.1.2600.5512 (xpsp.080413-2111) ");
}

// ---- GetRegisteredInfo ------------------------------------------------------

TEST(GetRegisteredInfo, ReadsOwnerOrOrganisationFromThePlatformsKey) {
  // NT reads under Windows NT\CurrentVersion, and 9x or a failed version query reads under
  // Windows\CurrentVersion, always from the local machine. The current-user value must never be
  // picked. The selector must be exactly "user" or "company" in lower case; anything else gives
  // "".
  const std::string ntKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  const std::string w9xKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  FakeRegistry registry;
  registry.Set(RegistryRoot::LocalMachine, ntKey, "RegisteredOwner", "NT Owner");
  registry.Set(RegistryRoot::LocalMachine, ntKey, "RegisteredOrganization", "NT Company");
  registry.Set(RegistryRoot::LocalMachine, w9xKey, "RegisteredOwner", "9x Owner");
  registry.Set(RegistryRoot::LocalMachine, w9xKey, "RegisteredOrganization", "9x Company");
  registry.Set(RegistryRoot::CurrentUser, ntKey, "RegisteredOwner", "not this one");
  struct Case {
    std::optional<OsVersion> version;
    const char* which;
    const char* expected;
  } cases[] = {
      {FakeSystemQueries::NT(5, 1), "user", "NT Owner"},
      {FakeSystemQueries::NT(6, 1), "company", "NT Company"},
      {FakeSystemQueries::NT(4, 0), "user", "NT Owner"},
      {FakeSystemQueries::Win9x(10), "user", "9x Owner"},
      {FakeSystemQueries::Win9x(90), "company", "9x Company"},
      {std::nullopt, "user", "9x Owner"},
      {FakeSystemQueries::NT(6, 1), "User", ""},
      {FakeSystemQueries::NT(6, 1), "COMPANY", ""},
      {FakeSystemQueries::NT(6, 1), "user ", ""},
      {FakeSystemQueries::NT(6, 1), "owner", ""},
      {FakeSystemQueries::NT(6, 1), "", ""},
  };
  for (const Case& c : cases) {
    FakeSystemQueries system;
    system.version = c.version;
    EXPECT_EQ(GetRegisteredInfo(system, registry, c.which), c.expected) << c.which;
  }
}

TEST(GetRegisteredInfo, MissingValueIsEmpty) {
  FakeSystemQueries system;
  FakeRegistry registry;
  registry.Set(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "RegisteredOwner", "Ann");
  // The fresh FakeSystemQueries leads to the NT key, as the expected "Ann" shows, and the absent
  // organisation value gives "".
  EXPECT_EQ(GetRegisteredInfo(system, registry, "user"), "Ann");
  EXPECT_EQ(GetRegisteredInfo(system, registry, "company"), "");
}

// ---- IsInternetConnected ----------------------------------------------------

TEST(IsInternetConnected, OpensTheFixedHttpAddressAsSetup) {
  // Both outcomes open exactly one address, with "Setup" as the agent name, and the result follows
  // whether that address was reached.
  for (bool reachable : {true, false}) {
    FakeInternet internet;
    internet.reachable = reachable;
    EXPECT_EQ(IsInternetConnected(internet), reachable);
    ASSERT_EQ(internet.opened.size(), 1u);
    EXPECT_EQ(internet.opened[0].first, "Setup");
    EXPECT_EQ(internet.opened[0].second.rfind("http://", 0), 0u) << internet.opened[0].second;
  }
}

}  // namespace
}  // namespace qz
