// The system-information unit over the real back-end under Wine: version
// resources of binaries built with windres, a helper process found and then
// gone, the registry, the shell folders, group membership, the Internet probe
// against a local HTTP server.
// winsock2.h before windows.h.
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "package/PathText.h"
#include "platform/win32/Win32Internet.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Security.h"
#include "platform/win32/Win32SystemQueries.h"
#include "platform/win32/Win32VersionResource.h"
#include "sysinfo/SystemInfo.h"

namespace {

using namespace qzt;

// Where the system-information fixtures lie: beside this program, or else in
// the build folder it came from.
std::string SysInfoBinary(const std::string& name) {
  // The folder of this program is everything before the last backslash of its path: for
  // C:\t\tests.exe and a.dll this gives C:\t\a.dll.
  const std::string beside = Config().exePath.substr(0, Config().exePath.find_last_of('\\')) + "\\" + name;
  if (FileExists(beside)) return beside;
#ifdef QZ_SYSINFO_BUILD_DIR_WINDOWS
  return std::string(QZ_SYSINFO_BUILD_DIR_WINDOWS) + "\\" + name;
#else
  return beside;
#endif
}

// ---- GetFileVersion ---------------------------------------------------------

TEST(SystemInfoWin32, FileVersionOfBinariesBuiltWithWindres) {
  qz::Win32VersionResources versions;
  struct Case {
    const char* file;
    const char* expected;
  } cases[] = {
      // The first translation (0407/04E4) decides, not the English block.
      {"qzsi-versioned.dll", "4.3.2.1 (test build)"},
      {"qzsi-nofileversion.dll", ""},
      {"qzsi-notranslation.dll", ""},
      {"qzsihelper.exe", ""},  // no version resource at all
      {"qzsi-missing-file.dll", ""},
  };
  for (const Case& c : cases) {
    const std::string path = SysInfoBinary(c.file);
    // Only the missing file may be absent; for it, as for a file without a usable version block,
    // GetFileVersion gives an empty string.
    if (std::string(c.file) != "qzsi-missing-file.dll") {
      ASSERT_TRUE(FileExists(path)) << path;
    }
    EXPECT_EQ(qz::GetFileVersion(versions, path), c.expected) << path;
  }
}

TEST(SystemInfoWin32, VersionBlockLookupsOfTheSystem) {
  qz::Win32VersionResources versions;
  auto block = versions.Load(SysInfoBinary("qzsi-versioned.dll"));
  ASSERT_TRUE(block);
  // The first translation is language 0x0407 with code page 1252, which is 04E4 in hex in the
  // block names queried below.
  const auto translation = versions.FirstTranslation(*block);
  ASSERT_TRUE(translation);
  EXPECT_EQ(translation->language, 0x0407);
  EXPECT_EQ(translation->codePage, 1252);
  // QueryString reads any block by its full path, so the English block's own value is still
  // reachable; a string the block lacks gives nullopt, not an empty string.
  EXPECT_EQ(versions.QueryString(*block, "\\StringFileInfo\\040904B0\\FileVersion"), "9.9.9.9 english");
  EXPECT_EQ(versions.QueryString(*block, "\\StringFileInfo\\040704E4\\ProductVersion"), "4.3");
  EXPECT_EQ(versions.QueryString(*block, "\\StringFileInfo\\040704E4\\Comments"), std::nullopt);
  // A system library carries a version as well.
  char system[MAX_PATH];
  ASSERT_GT(GetSystemDirectoryA(system, MAX_PATH), 0u);
  EXPECT_NE(qz::GetFileVersion(versions, std::string(system) + "\\kernel32.dll"), "");
}

// ---- FindProcess ------------------------------------------------------------

class ProcessSearchTest : public SandboxTest {};

TEST_F(ProcessSearchTest, FindsAStartedHelperByItsNameAndNotAfterItEnded) {
  // A name of its own, so that no other process of the prefix matches.
  const std::string exe = Path("QzSiRunning.exe");
  ASSERT_TRUE(CopyFileA(SysInfoBinary("qzsihelper.exe").c_str(), exe.c_str(), FALSE)) << GetLastError();
  qz::Win32SystemQueries system;
  qz::Win32ProcessQueries processes;
  // Another folder and other letter case: matching goes by file name alone and without regard to
  // case, so this finds the copy once it runs.
  const std::string otherFolderSpelling = "C:\\Elsewhere\\qzsirunning.EXE";
  // Checked before the start, so a match below can only be the helper started here.
  ASSERT_FALSE(qz::IsProcessRunning(system, processes, otherFolderSpelling));

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string command = "\"" + exe + "\"";
  ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
      << GetLastError();
  const std::int32_t found = qz::FindProcess(system, processes, otherFolderSpelling);
  EXPECT_EQ(found, static_cast<std::int32_t>(process.dwProcessId));
  EXPECT_TRUE(qz::IsProcessRunning(system, processes, exe));
  EXPECT_TRUE(qz::IsProcessRunning(system, processes, "QZSIRUNNING.EXE"));
  // The name without its extension is not a match.
  EXPECT_FALSE(qz::IsProcessRunning(system, processes, "QzSiRunning"));

  TerminateProcess(process.hProcess, 0);
  // Not a measurement: a guard against a helper that does not end.
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Once the helper has been ended and waited for, the search answers -1.
  EXPECT_EQ(qz::FindProcess(system, processes, otherFolderSpelling), -1);
}

TEST(SystemInfoWin32, TheSnapshotHoldsThisProgramByItsFileName) {
  qz::Win32ProcessQueries processes;
  // Every entry holds a bare file name with no folder, and this process's entry matches this
  // program's file name compared without regard to case.
  const auto snapshot = processes.Snapshot();
  ASSERT_TRUE(snapshot);
  bool self = false;
  for (const qz::ProcessEntry& entry : *snapshot) {
    EXPECT_EQ(entry.exeName.find('\\'), std::string::npos) << entry.exeName;
    if (entry.id == GetCurrentProcessId()) {
      self = true;
      EXPECT_EQ(_stricmp(entry.exeName.c_str(), Config().exePath.substr(Config().exePath.find_last_of('\\') + 1).c_str()),
                0)
          << entry.exeName;
    }
  }
  EXPECT_TRUE(self);
}

// ---- Registry ---------------------------------------------------------------

class RegistryTest : public ::testing::Test {
 protected:
  // Created fresh for each test and deleted after it; RegDeleteKeyA removes only a key without
  // subkeys, and the tests create none.
  static constexpr const char* kKey = "Software\\qzsetup-tests\\SystemInfo";
  void SetUp() override {
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    RegCloseKey(key_);
    RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
  }
  // The size is in bytes and set by the caller, so strings pass their terminator in it, except the
  // value meant to be stored without one.
  void Set(const char* name, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(RegSetValueExA(key_, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS) << name;
  }
  HKEY key_ = nullptr;
};

TEST_F(RegistryTest, ReadsStringsAsStoredAndNothingElse) {
  const std::string text = "Ann Example";
  const std::string expand = "%SystemRoot%\\system32";
  const std::string longText(5000, 'x');
  const char unterminated[] = {'a', 'b', 'c'};
  const DWORD number = 7;
  Set("Text", REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
  Set("Expand", REG_EXPAND_SZ, expand.c_str(), static_cast<DWORD>(expand.size() + 1));
  Set("Long", REG_SZ, longText.c_str(), static_cast<DWORD>(longText.size() + 1));
  Set("Empty", REG_SZ, "", 1);
  Set("Unterminated", REG_SZ, unterminated, sizeof unterminated);
  Set("Number", REG_DWORD, &number, sizeof number);
  Set("Binary", REG_BINARY, "ab", 2);
  // A null name sets the key's default value, read back below by the empty name; 8 bytes are the
  // seven letters of default and the terminator.
  Set(nullptr, REG_SZ, "default", 8);

  qz::Win32Registry registry;
  const auto root = qz::RegistryRoot::CurrentUser;
  struct Case {
    const char* value;
    std::optional<std::string> expected;
  } cases[] = {
      {"Text", text},           {"text", text},         {"Expand", expand},
      {"Long", longText},       {"Empty", ""},          {"Unterminated", "abc"},
      {"Number", std::nullopt}, {"Binary", std::nullopt}, {"Missing", std::nullopt},
      {"", "default"},
  };
  // Value names match without regard to case; REG_SZ and REG_EXPAND_SZ come back as stored, the
  // latter unexpanded, a value without terminator still reads whole, and numbers, binary data and
  // missing values give nullopt.
  for (const Case& c : cases) EXPECT_EQ(registry.ReadString(root, kKey, c.value), c.expected) << c.value;
  EXPECT_EQ(registry.ReadString(root, std::string(kKey) + "\\Missing", "Text"), std::nullopt);
  // The same path under the local machine root has no key, so the root decides; KeyExists also
  // ignores the letter case of the path.
  EXPECT_EQ(registry.ReadString(qz::RegistryRoot::LocalMachine, kKey, "Text"), std::nullopt);
  EXPECT_TRUE(registry.KeyExists(root, kKey));
  EXPECT_TRUE(registry.KeyExists(root, "SOFTWARE\\QZSETUP-TESTS"));
  EXPECT_FALSE(registry.KeyExists(root, std::string(kKey) + "\\Missing"));
}

TEST(SystemInfoWin32, RegisteredOwnerAsTheSystemKeepsIt) {
  qz::Win32SystemQueries system;
  qz::Win32Registry registry;
  char owner[256] = {};
  // One byte short of the buffer, so the zero at its end always terminates what the query writes;
  // if the key or value is missing, the expected answer stays empty.
  DWORD size = sizeof owner - 1;
  HKEY key;
  std::string expected;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0, KEY_READ, &key) ==
      ERROR_SUCCESS) {
    if (RegQueryValueExA(key, "RegisteredOwner", nullptr, nullptr, reinterpret_cast<BYTE*>(owner), &size) ==
        ERROR_SUCCESS)
      expected = owner;
    RegCloseKey(key);
  }
  EXPECT_EQ(qz::GetRegisteredInfo(system, registry, "user"), expected);
  // Only the lower-case item name is recognised: User gives an empty answer.
  EXPECT_EQ(qz::GetRegisteredInfo(system, registry, "User"), "");
}

// ---- System queries ---------------------------------------------------------

// The separator the destination page shows sizes with is the one the user
// chose; a separator of more than one character gives its first.
TEST(SystemQueriesWin32, DecimalSeparatorIsTheUsersChoice) {
  qz::Win32SystemQueries system;
  char original[8] = {};
  // The user's own setting is saved first and written back after the loop.
  ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, original, sizeof original), 0);
  // Each separator is set for real and read back through DecimalSeparator; ",." yields its first
  // character, a comma.
  for (const auto& [chosen, expected] : {std::pair{",", ','}, {".", '.'}, {"'", '\''}, {",.", ','}}) {
    ASSERT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, chosen)) << chosen;
    EXPECT_EQ(system.DecimalSeparator(), expected) << chosen;
  }
  SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, original);
}

TEST(SystemQueriesWin32, FoldersAreRealFolders) {
  qz::Win32SystemQueries system;
  const std::string windows = system.WindowsFolder(), systemFolder = system.SystemFolder(), temp = system.TempPath();
  EXPECT_TRUE(FolderExists(windows)) << windows;
  EXPECT_TRUE(FolderExists(systemFolder)) << systemFolder;
  EXPECT_TRUE(FileExists(systemFolder + "\\kernel32.dll")) << systemFolder;
  ASSERT_FALSE(temp.empty());
  // The temporary path ends in a backslash; the two other folders need only exist.
  EXPECT_EQ(temp.back(), '\\');
  EXPECT_TRUE(FolderExists(temp)) << temp;
}

TEST(SystemQueriesWin32, ShellFoldersResolveToFoldersOfThePrefix) {
  qz::Win32SystemQueries system;
  namespace c = qz::csidl;
  const int folders[] = {c::kDesktop,         c::kPrograms,      c::kPersonal,        c::kStartup,
                         c::kStartMenu,       c::kFonts,         c::kCommonStartMenu, c::kCommonPrograms,
                         c::kCommonStartup,   c::kCommonDesktop, c::kAppData,         c::kSendTo,
                         c::kTemplates,       c::kFavorites,     c::kCommonFavorites};
  for (int id : folders) {
    const std::string path = system.SpecialFolder(id, nullptr);
    // Each path must be absolute with a drive letter, as in C:\x, longer than three characters,
    // and name an existing folder.
    EXPECT_TRUE(path.size() > 3 && path[1] == ':' && path[2] == '\\') << "csidl " << id << ": " << path;
    EXPECT_TRUE(FolderExists(path)) << "csidl " << id << ": " << path;
  }
  // The fonts folder is the Windows folder's Fonts subfolder, compared without regard to case.
  EXPECT_EQ(Lower(system.SpecialFolder(c::kFonts, nullptr)), Lower(system.WindowsFolder() + "\\Fonts"));
  // An identifier that names no folder.
  EXPECT_EQ(system.SpecialFolder(0x7F, nullptr), "");
}

TEST(SystemQueriesWin32, VersionLanguageAndDate) {
  qz::Win32SystemQueries system;
  const auto version = system.Version();
  ASSERT_TRUE(version);
  // GetVersion packs the major version in the low byte of its low word and the minor in the high
  // byte: a low word of 0x0106 gives 6.1; platform id 2 is the NT family.
  const DWORD packed = GetVersion();
  EXPECT_EQ(version->major, LOBYTE(LOWORD(packed)));
  EXPECT_EQ(version->minor, HIBYTE(LOWORD(packed)));
  EXPECT_EQ(version->platformId, 2u);
  EXPECT_EQ(system.SystemDefaultLangId(), GetSystemDefaultLangID());
  SYSTEMTIME now;
  GetLocalTime(&now);
  const std::string date = system.ShortDateToday();
  // The short date must hold the year modulo 100; for a year ending in 05 that is 5, found inside
  // 05.
  EXPECT_NE(date.find(std::to_string(now.wYear % 100)), std::string::npos) << date;
}

// ---- Membership, WOW64, Windows family --------------------------------------

TEST(SystemInfoWin32, AdministratorAsWineReportsIt) {
  qz::Win32SystemQueries system;
  qz::Win32Security security;
  // Wine runs every program as a member of Administrators.
  EXPECT_TRUE(qz::IsGroupMember(system, security, qz::group_rid::kAdministrators));
  EXPECT_TRUE(qz::IsAdmin(system, security));
  // The system offers CheckTokenMembership and reports a major version of 5 or more.
  EXPECT_TRUE(security.HasCheckTokenMembership());
  EXPECT_GE(security.VersionMajor(), 5u);
}

TEST(SystemInfoWin32, TheTokenWalkAgreesWithCheckTokenMembership) {
  qz::Win32Security security;
  const auto admins = security.BuiltinGroupSid(544);
  ASSERT_TRUE(admins);
  // S-1-5-32-544: revision 1, two sub-authorities, authority 5, 32, 544.
  EXPECT_EQ(*admins, std::string("\x01\x02\0\0\0\0\0\x05\x20\0\0\0\x20\x02\0\0", 16));
  // Nobody is impersonated: the thread has no token of its own.
  EXPECT_EQ(security.TokenGroups(qz::TokenSource::Thread).status, qz::TokenGroupsResult::Status::NoToken);
  // For each group id, CheckTokenMembership must agree with a walk of the process token's groups.
  const qz::TokenGroupsResult token = security.TokenGroups(qz::TokenSource::Process);
  ASSERT_EQ(token.status, qz::TokenGroupsResult::Status::Ok);
  for (std::uint32_t rid : {544u, 545u, 547u, 551u}) {
    const auto sid = security.BuiltinGroupSid(rid);
    ASSERT_TRUE(sid);
    bool enabled = false;
    for (const qz::TokenGroup& group : token.groups)
      if (group.sid == *sid && (group.attributes & 0x14) == 4) enabled = true;
    EXPECT_EQ(security.CheckTokenMembership(*sid), enabled) << rid;
  }
}

TEST(SystemInfoWin32, Wow64AndFamilyOfThisPrefix) {
  qz::Win32SystemQueries system;
  qz::Win32ProcessQueries processes;
  BOOL flag = FALSE;
  ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &flag));
  // Both forms of the answer must match the system's own IsWow64Process for this process.
  EXPECT_EQ(processes.IsWow64Process(), flag ? qz::Wow64Answer::Wow64 : qz::Wow64Answer::Native);
  EXPECT_EQ(qz::TOSInfo::IsWow64(processes), flag != FALSE);
  const auto version = system.Version();
  ASSERT_TRUE(version);
  // Wine's default Windows version is 7 (6.1); os-versions.sh tries the others.
  if (version->major == 6 && version->minor == 1) {
    // The name is checked only under version 6.1; other versions skip it.
    EXPECT_EQ(qz::GetOSName(system, processes), "Win7");
  }
}

// ---- IsInternetConnected ----------------------------------------------------

// Answers one HTTP request on 127.0.0.1 with "200 OK".
class LocalHttpServer {
 public:
  // If winsock does not start, or any step from socket to getsockname fails, no thread is made and
  // Port() answers 0, which the tests assert against.
  LocalHttpServer() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
    started_ = true;
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free loopback port; getsockname reads the chosen one back.
    address.sin_port = 0;
    int length = sizeof address;
    if (listener_ == INVALID_SOCKET || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 1) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = CreateThread(nullptr, 0, &LocalHttpServer::Serve, this, 0, nullptr);
  }
  ~LocalHttpServer() {
    // Closing the listener first makes a pending accept fail, so the serving thread returns and
    // the wait ends well before its limit.
    if (listener_ != INVALID_SOCKET) closesocket(listener_);
    if (thread_) {
      WaitForSingleObject(thread_, 30000);
      CloseHandle(thread_);
    }
    if (started_) WSACleanup();
  }
  unsigned short Port() const { return thread_ ? port_ : 0; }
  int Requests() const { return requests_; }

 private:
  // Serves exactly one connection: reads until the blank line ending the headers or until the peer
  // closes, counts it if it is a GET, and answers 200 with the two-byte body ok.
  static DWORD WINAPI Serve(void* self) {
    auto* server = static_cast<LocalHttpServer*>(self);
    const SOCKET client = accept(server->listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) return 1;
    char request[2048];
    std::string received;
    int got;
    while (received.find("\r\n\r\n") == std::string::npos && (got = recv(client, request, sizeof request, 0)) > 0)
      received.append(request, got);
    if (received.rfind("GET ", 0) == 0) ++server->requests_;
    static const char kAnswer[] = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok";
    // Minus one leaves out the array's terminating zero, so exactly the 2 bytes of Content-Length
    // follow the headers.
    send(client, kAnswer, sizeof kAnswer - 1, 0);
    // Shutting down the sending side tells the client the answer is complete before the socket is
    // closed.
    shutdown(client, SD_SEND);
    closesocket(client);
    return 0;
  }

  bool started_ = false;
  SOCKET listener_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  HANDLE thread_ = nullptr;
  // Atomic because the serving thread increments it while the test thread reads it.
  std::atomic<int> requests_{0};
};

TEST(InternetWin32, OpensAnAddressThatAnswers) {
  LocalHttpServer server;
  ASSERT_NE(server.Port(), 0) << "no local server";
  qz::Win32Internet internet;
  EXPECT_TRUE(internet.CanOpenUrl("Setup", "http://127.0.0.1:" + std::to_string(server.Port()) + "/connecttest.txt"));
  // Exactly one GET reached the server: the probe asked once.
  EXPECT_EQ(server.Requests(), 1);
}

TEST(InternetWin32, AnAddressThatRefusesIsNotConnected) {
  // Port 1 of the loopback address has no listener: refused at once.
  qz::Win32Internet internet;
  EXPECT_FALSE(internet.CanOpenUrl("Setup", "http://127.0.0.1:1/"));
}

}  // namespace
