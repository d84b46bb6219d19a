// The registration services against the real system: libraries built by
// the tests that register themselves (or do not), a type library written
// by the system's own writer, fonts, the broadcasts.
#include <windows.h>

#include <thread>

#include "ActionSupport.h"
#include "TestSupport.h"
#include "../e2e/helpers/TypeLibraryWriter.h"
#include "platform/win32/Win32Registration.h"

namespace {

using namespace qzt;
using qz::ServerCall;
using qz::TypeLibraryResult;

// Places helper libraries into sandbox folders and reads the markers they write under
// HKEY_LOCAL_MACHINE\Software\qzsetup-tests\<library>; TearDown deletes that whole tree, so no
// test sees another's markers.
class Win32RegistrationTest : public SandboxTest {
 protected:
  // Copies helper libraries into a folder of the sandbox; the folder.
  std::string Place(std::initializer_list<const char*> names, const std::string& folder = "app") {
    const std::string app = Folder(folder);
    // FALSE lets a copy overwrite an existing file; EXPECT, not ASSERT, so every name is still
    // tried.
    for (const char* name : names)
      EXPECT_TRUE(CopyFileA(HelperPath(name).c_str(), (app + "\\" + name).c_str(), FALSE)) << HelperPath(name);
    return app;
  }
  // The string a helper library stored under its own name's key, or nullopt when it never wrote
  // that value.
  static std::optional<std::string> Marker(const std::string& library, const char* value) {
    const auto bytes = RegistryBytes(HKEY_LOCAL_MACHINE, "Software\\qzsetup-tests\\" + library, value);
    if (!bytes) return std::nullopt;
    // Building from c_str() stops at the first zero byte, so the stored terminator is dropped and
    // the result compares equal to a plain path string.
    return std::string(bytes->second.c_str());
  }
  void TearDown() override {
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\qzsetup-tests");
    SandboxTest::TearDown();
  }
  qz::Win32Registration registration_;
};

TEST_F(Win32RegistrationTest, ALibraryRegistersAndUnregistersItselfWithItsNeighboursFound) {
  const std::string app = Place({"qzselfreg.dll", "qzregdep.dll"});
  const std::string library = app + "\\qzselfreg.dll";
  EXPECT_EQ(registration_.RegisterServer(library), ServerCall::Succeeded);
  // The library records the full path it was registered from, so the marker must equal the copy's
  // path, and no unregistration marker exists yet.
  EXPECT_EQ(Marker("qzselfreg.dll", "Registered"), library);
  EXPECT_EQ(Marker("qzselfreg.dll", "Unregistered"), std::nullopt);
  EXPECT_EQ(registration_.UnregisterServer(library), ServerCall::Succeeded);
  EXPECT_EQ(Marker("qzselfreg.dll", "Unregistered"), library);
  EXPECT_EQ(GetModuleHandleA("qzselfreg.dll"), nullptr) << "the library is freed again";
}

TEST_F(Win32RegistrationTest, LibrariesThatCannotRegister) {
  const std::string app = Place({"qznoreg.dll", "qzfailreg.dll", "qzregdep.dll"});
  WriteBytes(app + "\\text.dll", "not a library");
  const std::string alone = Place({"qzselfreg.dll"}, "alone");  // without the library it needs

  // Each failure has its own answer: no entry point gives NoEntry both ways, an entry that reports
  // failure gives Failed (its marker proves it ran), and a non-library, a missing file or a
  // library whose dependency is absent give NotLoaded.
  EXPECT_EQ(registration_.RegisterServer(app + "\\qznoreg.dll"), ServerCall::NoEntry);
  EXPECT_EQ(registration_.UnregisterServer(app + "\\qznoreg.dll"), ServerCall::NoEntry);
  EXPECT_EQ(registration_.RegisterServer(app + "\\qzfailreg.dll"), ServerCall::Failed);
  EXPECT_EQ(Marker("qzfailreg.dll", "Registered"), app + "\\qzfailreg.dll") << "it was called";
  EXPECT_EQ(registration_.RegisterServer(app + "\\text.dll"), ServerCall::NotLoaded);
  EXPECT_EQ(registration_.RegisterServer(app + "\\missing.dll"), ServerCall::NotLoaded);
  EXPECT_EQ(registration_.RegisterServer(alone + "\\qzselfreg.dll"), ServerCall::NotLoaded);
}

TEST_F(Win32RegistrationTest, ATypeLibraryIsRegisteredWithItsHelpFolder) {
  const std::string folder = Folder("tlb");
  const std::string file = folder + "\\qztest.tlb";
  // Each char becomes one wide char, which holds for a path of ASCII characters.
  std::wstring wide(file.begin(), file.end());
  ASSERT_TRUE(SUCCEEDED(WriteTestTypeLibrary(wide.c_str())));
  // Any registration left from an earlier run is removed, so the keys read below can only come
  // from this call.
  RegDeleteTreeA(HKEY_CLASSES_ROOT, kTestTypeLibraryKey);

  EXPECT_EQ(registration_.RegisterTypeLibrary(file, folder), TypeLibraryResult::Registered);
  const std::string version = std::string(kTestTypeLibraryKey) + "\\1.0";
  // Under version 1.0 the default value of 0\win32 holds the file and that of HELPDIR the help
  // folder, both compared without regard to case.
  const auto path = RegistryBytes(HKEY_CLASSES_ROOT, version + "\\0\\win32", "");
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(Lower(path->second.c_str()), Lower(file));
  const auto help = RegistryBytes(HKEY_CLASSES_ROOT, version + "\\HELPDIR", "");
  ASSERT_TRUE(help.has_value());
  EXPECT_EQ(Lower(help->second.c_str()), Lower(folder));
  RegDeleteTreeA(HKEY_CLASSES_ROOT, kTestTypeLibraryKey);

  WriteBytes(folder + "\\text.tlb", "not a type library");
  EXPECT_EQ(registration_.RegisterTypeLibrary(folder + "\\text.tlb", folder), TypeLibraryResult::NotLoaded);
  EXPECT_EQ(registration_.RegisterTypeLibrary(folder + "\\missing.tlb", folder), TypeLibraryResult::NotLoaded);
}

TEST_F(Win32RegistrationTest, ATypeLibrarysRegistrationIsRemovedAgain) {
  const std::string folder = Folder("tlb");
  const std::string file = folder + "\\qztest.tlb";
  std::wstring wide(file.begin(), file.end());
  ASSERT_TRUE(SUCCEEDED(WriteTestTypeLibrary(wide.c_str())));
  ASSERT_EQ(registration_.RegisterTypeLibrary(file, folder), TypeLibraryResult::Registered);
  const std::string version = std::string(kTestTypeLibraryKey) + "\\1.0";
  ASSERT_TRUE(RegistryBytes(HKEY_CLASSES_ROOT, version + "\\0\\win32", "").has_value());

  // Removal deletes the win32 entry and the version key with it; a file that is not a type library
  // or does not exist gives NotLoaded, as registration does.
  EXPECT_EQ(registration_.UnregisterTypeLibrary(file), qz::TypeLibraryRemoval::Removed);
  EXPECT_FALSE(RegistryBytes(HKEY_CLASSES_ROOT, version + "\\0\\win32", "").has_value());
  HKEY key = nullptr;
  EXPECT_NE(RegOpenKeyExA(HKEY_CLASSES_ROOT, version.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS)
      << "the version's key goes with it";
  if (key) RegCloseKey(key);
  RegDeleteTreeA(HKEY_CLASSES_ROOT, kTestTypeLibraryKey);

  WriteBytes(folder + "\\text.tlb", "not a type library");
  EXPECT_EQ(registration_.UnregisterTypeLibrary(folder + "\\text.tlb"), qz::TypeLibraryRemoval::NotLoaded);
  EXPECT_EQ(registration_.UnregisterTypeLibrary(folder + "\\missing.tlb"), qz::TypeLibraryRemoval::NotLoaded);
}

// A font of the system under a family name of its own, so that the system
// does not take it for one it has loaded already.
std::string MakeTestFont(const std::string& path) {
  // An empty result stands for failure: no Windows folder gives {} here, and the caller reads any
  // empty result as a missing tahoma.ttf.
  char windows[MAX_PATH];
  if (!GetWindowsDirectoryA(windows, MAX_PATH)) return {};
  std::string font = ReadBytes(std::string(windows) + "\\Fonts\\tahoma.ttf");
  auto replace = [&](const std::string& from, const std::string& to) {
    // Replaces every occurrence, resuming after the text just put in; both names have six letters,
    // so the file keeps its size and every offset in it.
    for (std::size_t at = 0; (at = font.find(from, at)) != std::string::npos; at += to.size()) font.replace(at, from.size(), to);
  };
  replace("Tahoma", "Qzfont");
  // The same name as twelve bytes, a zero before each letter, the two-byte form a font's name
  // table can hold.
  replace(std::string("\0T\0a\0h\0o\0m\0a", 12), std::string("\0Q\0z\0f\0o\0n\0t", 12));
  WriteBytes(path, font);
  return font;
}

TEST_F(Win32RegistrationTest, FontsAreAddedAndTheChangeBroadcast) {
  const std::string font = Path("qztest.ttf");
  ASSERT_FALSE(MakeTestFont(font).empty()) << "the prefix has tahoma.ttf";
  // Adding, broadcasting and removing succeed once; a second removal fails because the font is no
  // longer added, and bytes that are not a font or a missing file cannot be added.
  EXPECT_TRUE(registration_.AddFont(font));
  registration_.BroadcastFontChange();
  EXPECT_TRUE(registration_.RemoveFont(font));
  EXPECT_FALSE(registration_.RemoveFont(font)) << "it is no longer in the table";

  WriteBytes(Path("text.ttf"), "not a font");
  EXPECT_FALSE(registration_.AddFont(Path("text.ttf")));
  EXPECT_FALSE(registration_.AddFont(Path("missing.ttf")));
}

// A top-level window whose thread does not take its messages cannot hold
// up a broadcast for good.
class Win32RegistrationDisplayTest : public Win32RegistrationTest {};

TEST_F(Win32RegistrationDisplayTest, BroadcastsGiveUpOnAWindowThatDoesNotAnswer) {
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE created = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // The window's thread blocks on release and never pumps messages, so anything sent to the window
  // goes unanswered.
  std::thread hung([&] {
    HWND window = CreateWindowExA(0, "STATIC", "qz hung window", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
    SetEvent(created);
    WaitForSingleObject(release, 120000);  // takes no messages meanwhile
    if (window) DestroyWindow(window);
  });
  WaitForSingleObject(created, 30000);
  // Without the window the thread is released and joined before leaving, so no joinable
  // std::thread is destroyed.
  if (!FindWindowA("STATIC", "qz hung window")) {
    SetEvent(release);
    hung.join();
    if (Config().display) FAIL() << "no window can be made although the run was given a display";
    GTEST_SKIP() << "no window can be made here (the test run has no display)";
  }
  bool done = false;
  // The broadcasts run on their own thread so the test can give up on its own time limit instead
  // of hanging with them.
  std::thread broadcaster([&] {
    registration_.BroadcastSettingChange("Environment");
    registration_.BroadcastFontChange();
    done = true;
  });
  // Generous: two broadcasts of at most kBroadcastTimeoutMs per window.
  for (int waited = 0; !done && waited < 90000; waited += 100) Sleep(100);
  EXPECT_TRUE(done) << "the broadcasts did not come back";
  SetEvent(release);
  hung.join();
  broadcaster.join();
  CloseHandle(release);
  CloseHandle(created);
}

}  // namespace
