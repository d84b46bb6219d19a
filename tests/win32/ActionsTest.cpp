// Each install action against the real services of the system: links read
// back through the shell, registry values of every type, INI files, the
// environment key, a font, a self-registering library, a type library, the
// wallpaper setting, commands that leave a marker and user variables.
#include "platform/win32/WinApi.h"  // <windows.h> without the MessageBox name macro

#include <map>
#include <memory>

#include "../e2e/helpers/TypeLibraryWriter.h"
#include "ActionSupport.h"
#include "TestSupport.h"
#include "support/HeldControls.h"
#include "actions/Associations.h"
#include "actions/Commands.h"
#include "actions/Environment.h"
#include "actions/IniValues.h"
#include "actions/Others.h"
#include "actions/RegistryValues.h"
#include "actions/Shortcuts.h"
#include "model/ControlIds.h"
#include "run/RunContext.h"
#include "install/ServerFiles.h"
#include "platform/win32/Win32Platform.h"

namespace {

using namespace qzt;

// Stands in for the dialogs: it keeps every message box text so a test can check which errors were
// shown, and answers 1. A folder browse always comes back empty.
struct RecordingDialogs : qz::IDialogs {
  std::vector<std::string> shown;
  int MessageBox(qz::WindowHandle, const std::string& text, const std::string&, unsigned) override {
    shown.push_back(text);
    return 1;
  }
  std::optional<std::string> BrowseForFolder(qz::WindowHandle, const std::string&) override { return std::nullopt; }
};

// Makes every wait and message pump a no-op, so the actions run straight through.
struct QuietPump : qz::IMessagePump {
  void ProcessMessages() override {}
  void Sleep(unsigned) override {}
  void KeepAlive() override {}
};

// Answers only for the install folder edit control (kIdEdit1), so <InstallDir> expands to the
// sandbox's App folder. `variables` is the list that DefineVariable fills in the last test.
struct MacroState : qz::IMacroState {
  std::string installDir;
  std::vector<std::string> variables;
  std::string ControlText(int id) override { return id == qz::kIdEdit1 ? installDir : std::string(); }
  const qz::SetupConfig* Config() override { return nullptr; }
  const qz::IniFile* Language() override { return nullptr; }
  const std::vector<std::string>& UserVariables() override { return variables; }
  std::string WorkFolderPath() override { return {}; }
  qz::WindowHandle Owner() override { return nullptr; }
};

// Below a top-level key of its own, which no other test makes.
constexpr const char* kTestRoot = "Software\\qzsetup-actions-test";
// kTestRoot is deleted in SetUp. The first registry write therefore creates it, and the uninstall
// record has to list it among the keys that were made.
constexpr const char* kTestKey = "Software\\qzsetup-actions-test\\Actions";
// This is the machine-wide environment key. The environment test puts back every value it changes.
constexpr const char* kEnvironmentKey = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

class ActionsOnWindowsTest : public SandboxTest {
 protected:
  // The order matters. The sandbox must exist before Folder and Path can be used, and the ini and
  // language files must be written before SetupConfig and IniFile read them.
  void SetUp() override {
    SandboxTest::SetUp();
    app_ = Folder("App");
    macroState_.installDir = app_;
    WriteBytes(Path("setup.ini"), "[Setup]\r\nAppName=Demo\r\n[Registry]\r\n");
    // The two messages are the ones the registry and DLL actions show on failure. "<#>" comes out
    // as a line break (CR LF) in the shown text, as the DLL test expects.
    WriteBytes(Path("English.lng"), "[Messages]\r\n18=Error creating registry value:<#>%s\r\n"
                                    "22=Unable to register DLL/OCX:<#>%s\r\n");
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot);
    config_.emplace(win32_.profile, Path("setup.ini"));
    language_.emplace(win32_.profile, Path("English.lng"));
    record.emplace(win32_.profile, Path("uninstall.ini"));
    // RunContext refers to the members built just above, so it is emplaced last.
    run.emplace(qz::RunContext{platform_, macros_, *config_, *language_, state_, controls_, *record});
  }
  // Removes every key any test here can create, so a failed test leaves nothing behind for the
  // next run.
  void TearDown() override {
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\qzsetup-tests");
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".qzt");
    RegDeleteTreeA(HKEY_CLASSES_ROOT, "qztfile");
    SandboxTest::TearDown();
  }
  // Returns the values of a section of the uninstall record in key order, with the key names
  // dropped.
  std::vector<std::string> Entries(const std::string& section) {
    std::vector<std::string> entries;
    for (const std::string& key : record->ReadSection(section)) entries.push_back(record->ReadString(section, key, ""));
    return entries;
  }
  // A missing value or a wrong type yields a marker string, so a failed EXPECT shows the cause.
  // c_str() cuts the text at the first NUL, which drops the stored terminator.
  std::string Text(HKEY root, const std::string& key, const std::string& value, DWORD type = REG_SZ) {
    const auto bytes = RegistryBytes(root, key, value);
    if (!bytes) return "<missing>";
    if (bytes->first != type) return "<type " + std::to_string(bytes->first) + ">";
    return bytes->second.c_str();
  }

  qz::Win32Platform win32_;
  RecordingDialogs dialogs_;
  QuietPump pump_;
  // These are the real Win32 services, except that the recording dialogs and the quiet pump
  // replace the system's own.
  qz::Platform platform_{win32_.files,     win32_.process,  dialogs_,          pump_,
                         win32_.cabinets,  win32_.shell,    win32_.windows,    win32_.profile,
                         win32_.registry,  win32_.system,   win32_.processes,  win32_.security,
                         win32_.internet,  win32_.versions, win32_.links,      win32_.registration, win32_.log,
                         win32_.digest};
  MacroState macroState_;
  qz::TextMacros macros_{platform_, macroState_};
  // Made in SetUp, once the sandbox exists.
  std::optional<qz::SetupConfig> config_;
  std::optional<qz::IniFile> language_;
  qz::SetupState state_;
  HeldControls controls_;
  std::optional<qz::UninstallRecord> record;
  std::optional<qz::RunContext> run;
  std::string app_;
};

TEST_F(ActionsOnWindowsTest, AShortcutIsSavedInTheFoldersItMakes) {
  WriteBytes(app_ + "\\tool.exe", "MZ");
  // The fields are separated by "*?": link path, target, description, arguments, an empty working
  // folder, icon file, icon index and window state. The Maximize state must read back as
  // SW_SHOWMAXIMIZED.
  qz::CreateShortcut(*run, "<InstallDir>\\Menu\\Sub\\Tool.lnk*?<InstallDir>\\tool.exe*?The tool*?--go \"x y\"*?*?"
                           "<InstallDir>\\tool.exe*?1*?Maximize");
  const std::optional<qz::ShellLink> link = ReadShellLink(app_ + "\\Menu\\Sub\\Tool.lnk");
  ASSERT_TRUE(link.has_value());
  EXPECT_EQ(link->target, app_ + "\\tool.exe");
  EXPECT_EQ(link->arguments, "--go \"x y\"");
  EXPECT_EQ(link->description, "The tool");
  EXPECT_EQ(link->workingFolder, app_) << "a file's own folder when none is given";
  EXPECT_EQ(link->iconFile, app_ + "\\tool.exe");
  EXPECT_EQ(link->iconIndex, 1);
  EXPECT_EQ(link->showCommand, SW_SHOWMAXIMIZED);
  // Both folders the link needed are created and recorded, the outer one first.
  EXPECT_EQ(Entries("Folders"), (std::vector<std::string>{app_ + "\\Menu", app_ + "\\Menu\\Sub"}));
  EXPECT_EQ(Entries("Files"), std::vector<std::string>{app_ + "\\Menu\\Sub\\Tool.lnk"});
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(ActionsOnWindowsTest, RegistryValuesOfEveryType) {
  const std::string key = std::string(kTestKey) + "\\Deep\\Er";
  // This uses one line per value type. The empty name on the last line writes the key's default
  // value.
  for (const std::string& line : {
           "HKEY_CURRENT_USER*?" + key + "*?Text*?REG_SZ*?<InstallDir>*?Yes*?Yes",
           "HKEY_CURRENT_USER*?" + key + "*?Expand*?REG_EXPAND_SZ*?%SystemRoot%\\x*?Yes*?Yes",
           "HKEY_CURRENT_USER*?" + key + "*?Number*?DWORD*?$FFFFFFFE*?Yes*?Yes",
           "HKEY_CURRENT_USER*?" + key + "*?Bytes*?BINARY*?00 7f,FF*?Yes*?Yes",
           "HKEY_CURRENT_USER*?" + key + "*?*?STRING*?default*?Yes*?No",
       })
    qz::WriteRegistryLine(*run, line);
  EXPECT_EQ(Text(HKEY_CURRENT_USER, key, "Text"), app_);
  EXPECT_EQ(Text(HKEY_CURRENT_USER, key, "Expand", REG_EXPAND_SZ), "%SystemRoot%\\x");
  // "$FFFFFFFE" is hexadecimal, stored little-endian as FE FF FF FF.
  EXPECT_EQ(RegistryBytes(HKEY_CURRENT_USER, key, "Number")->second, std::string("\xFE\xFF\xFF\xFF", 4));
  EXPECT_EQ(RegistryBytes(HKEY_CURRENT_USER, key, "Number")->first, static_cast<DWORD>(REG_DWORD));
  // In "00 7f,FF" both spaces and commas separate bytes, and hex letters of either case are
  // accepted: 00 7F FF.
  EXPECT_EQ(RegistryBytes(HKEY_CURRENT_USER, key, "Bytes")->second, std::string("\x00\x7F\xFF", 3));
  EXPECT_EQ(RegistryBytes(HKEY_CURRENT_USER, key, "Bytes")->first, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(Text(HKEY_CURRENT_USER, key, ""), "default");
  // Every key on the path that did not exist is recorded, from the top down: four keys for
  // Software\qzsetup-actions-test\Actions\Deep\Er.
  EXPECT_EQ(Entries("RegistryKeys"), (std::vector<std::string>{"HKEY_CURRENT_USER*?" + std::string(kTestRoot),
                                                                "HKEY_CURRENT_USER*?" + std::string(kTestKey),
                                                                "HKEY_CURRENT_USER*?" + std::string(kTestKey) + "\\Deep",
                                                                "HKEY_CURRENT_USER*?" + key}));
  // There are five lines but four recorded values: the default value's line ends in No, and it is
  // the only line that differs there.
  EXPECT_EQ(Entries("RegistryValues").size(), 4u);
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(ActionsOnWindowsTest, IniValuesAndAnAssociation) {
  qz::WriteIniLine(*run, "<InstallDir>\\app.ini*?Main*?Home*?<InstallDir>*?Yes*?Yes");
  // The same section and key in another letter case, with No in the fifth field, leave the first
  // value alone and add no second record entry.
  qz::WriteIniLine(*run, "<InstallDir>\\app.ini*?main*?HOME*?other*?No*?Yes");
  char value[256];
  GetPrivateProfileStringA("Main", "Home", "", value, sizeof value, (app_ + "\\app.ini").c_str());
  EXPECT_EQ(std::string(value), app_);
  EXPECT_EQ(Entries("Files"), std::vector<std::string>{app_ + "\\app.ini"});
  EXPECT_EQ(Entries("INIValues"), std::vector<std::string>{app_ + "\\app.ini*?Main*?Home"});
  // In code page 1252, C4 and E4 are the upper and lower case of one letter, so the second line
  // names the same key.
  if (GetACP() == 1252) {
    // A key that is kept is found in the code page's letter case. Wine's own
    // profile functions match only A to Z: there the old test added a second
    // line, on Windows it replaced the kept value.
    qz::WriteIniLine(*run, "<InstallDir>\\app.ini*?Main*?\xC4rger*?ja*?Yes*?No");
    qz::WriteIniLine(*run, "<InstallDir>\\app.ini*?Main*?\xE4rger*?nein*?No*?No");
    char keys[256];
    const DWORD length = GetPrivateProfileStringA("Main", nullptr, "", keys, sizeof keys, (app_ + "\\app.ini").c_str());
    // With a null key name the call lists the key names, each ended by a NUL. The returned length
    // leaves out the list's final NUL: "Home\0" (5) plus "\xC4rger\0" (6) is 11.
    EXPECT_EQ(std::string(keys, length), std::string("Home\0\xC4rger\0", 11));
  }

  // The association is made with check box 5 shown and ticked.
  controls_.C(qz::kIdCheckBox5).SetVisible(true);
  controls_.C(qz::kIdCheckBox5).SetChecked(true);
  qz::CreateAssociation(*run, "qzt*?<InstallDir>\\My Tool.exe*?Test file*?*?");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, ".qzt", ""), "qztfile");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, "qztfile", ""), "Test file");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, "qztfile\\DefaultIcon", ""), app_ + "\\My Tool.exe,0");
  // The open command quotes both the program path and %1, because the path holds a space.
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, "qztfile\\shell\\open\\command", ""), "\"" + app_ + "\\My Tool.exe\" \"%1\"");
  EXPECT_TRUE(dialogs_.shown.empty());
}

// Path must already be REG_EXPAND_SZ; the test checks that Append keeps the type instead of
// rewriting it as REG_SZ.
TEST_F(ActionsOnWindowsTest, EnvironmentVariablesKeepTheirType) {
  const auto before = RegistryBytes(HKEY_LOCAL_MACHINE, kEnvironmentKey, "Path");
  ASSERT_TRUE(before.has_value());
  ASSERT_EQ(before->first, static_cast<DWORD>(REG_EXPAND_SZ)) << "the prefix's Path is expandable";
  qz::ApplyEnvironmentLine(*run, "Path*?<InstallDir>\\bin*?Append*?Yes");
  qz::ApplyEnvironmentLine(*run, "QZ_TEST_HOME*?%SystemRoot%\\qz*?Overwrite*?Yes");
  qz::ApplyEnvironmentLine(*run, "QZ_TEST_PLAIN*?<InstallDir>*?Prepend*?Yes");
  const auto after = RegistryBytes(HKEY_LOCAL_MACHINE, kEnvironmentKey, "Path");
  EXPECT_EQ(after->first, static_cast<DWORD>(REG_EXPAND_SZ));
  // Appending puts ";" and the new text after the old value.
  EXPECT_EQ(std::string(after->second.c_str()), std::string(before->second.c_str()) + ";" + app_ + "\\bin");
  // A value containing % is written as REG_EXPAND_SZ, while a value without one (QZ_TEST_PLAIN)
  // stays REG_SZ.
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kEnvironmentKey, "QZ_TEST_HOME", REG_EXPAND_SZ), "%SystemRoot%\\qz");
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kEnvironmentKey, "QZ_TEST_PLAIN"), app_);
  // Path, which existed, is recorded with the text it gained. The two variables that did not exist
  // are recorded under a different prefix, by name alone.
  EXPECT_EQ(Entries("Environment"),
            (std::vector<std::string>{"UPath*?" + app_ + "\\bin", "DQZ_TEST_HOME", "DQZ_TEST_PLAIN"}));
  // The broadcast is only exercised here; its result is not checked.
  win32_.registration.BroadcastSettingChange("Environment");

  // These lines restore the starting state. Their last field is No, so nothing more is recorded,
  // and Path must match its old type and bytes exactly.
  qz::ApplyEnvironmentLine(*run, "Path*?" + std::string(before->second.c_str()) + "*?Overwrite*?No");
  qz::ApplyEnvironmentLine(*run, "QZ_TEST_HOME*?*?Remove*?No");
  qz::ApplyEnvironmentLine(*run, "QZ_TEST_PLAIN*?*?Remove*?No");
  EXPECT_EQ(RegistryBytes(HKEY_LOCAL_MACHINE, kEnvironmentKey, "Path"), before);
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kEnvironmentKey, "QZ_TEST_HOME"), "<missing>");
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(ActionsOnWindowsTest, OthersRegisterTheirFiles) {
  for (const char* name : {"qzselfreg.dll", "qzregdep.dll", "qznoreg.dll"})
    ASSERT_TRUE(CopyFileA(HelperPath(name).c_str(), (app_ + "\\" + name).c_str(), FALSE)) << name;
  const std::wstring tlb(app_.begin(), app_.end());
  ASSERT_TRUE(SUCCEEDED(WriteTestTypeLibrary((tlb + L"\\qztest.tlb").c_str())));
  WriteBytes(app_ + "\\wall.bmp", "BM");

  // Each line names the kind of registration, the file, and whether to record it.
  qz::ApplyOtherLine(*run, "DLL/ActiveX*?<InstallDir>\\qzselfreg.dll*?No");
  qz::ApplyOtherLine(*run, "Type Library*?<InstallDir>\\qztest.tlb*?No");
  qz::ApplyOtherLine(*run, "Wallpaper*?<InstallDir>\\wall.bmp*?No");
  // The helper library's own registration entry point writes this value. TearDown deletes its key.
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, "Software\\qzsetup-tests\\qzselfreg.dll", "Registered"), app_ + "\\qzselfreg.dll");
  // Both sides are lowered because the registered type library path may come back in another
  // letter case.
  EXPECT_EQ(Lower(Text(HKEY_CLASSES_ROOT, std::string(kTestTypeLibraryKey) + "\\1.0\\0\\win32", "")),
            Lower(app_ + "\\qztest.tlb"));
  EXPECT_EQ(Text(HKEY_CURRENT_USER, "Control Panel\\Desktop", "Wallpaper"), app_ + "\\wall.bmp");
  EXPECT_EQ(Text(HKEY_CURRENT_USER, "Control Panel\\Desktop", "TileWallpaper"), "0");
  EXPECT_EQ(Entries("ActiveX"), std::vector<std::string>{app_ + "\\qzselfreg.dll"});
  EXPECT_EQ(Entries("TypeLibrary"), std::vector<std::string>{app_ + "\\qztest.tlb"});
  EXPECT_TRUE(dialogs_.shown.empty());

  // A library without the export: message 22, InstallErrors, not recorded.
  qz::ApplyOtherLine(*run, "DLL/ActiveX*?<InstallDir>\\qznoreg.dll*?No");
  EXPECT_EQ(dialogs_.shown, std::vector<std::string>{"Unable to register DLL/OCX:\r\n" + app_ + "\\qznoreg.dll"});
  EXPECT_TRUE(state_.InstallErrors);
  // The failed library adds no ActiveX entry, so the count stays at the one from before.
  EXPECT_EQ(Entries("ActiveX").size(), 1u);

  // A server that stands in the way of an overwrite unregisters itself.
  qz::UnregisterServerFile(platform_, app_ + "\\qzselfreg.dll");
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, "Software\\qzsetup-tests\\qzselfreg.dll", "Unregistered"),
            app_ + "\\qzselfreg.dll");
  // TearDown does not cover the type library's key, so it is removed here.
  RegDeleteTreeA(HKEY_CLASSES_ROOT, kTestTypeLibraryKey);
}

TEST_F(ActionsOnWindowsTest, CommandsRunAndVariablesComeFromTheRegistry) {
  ASSERT_TRUE(CopyFileA(HelperPath("qzmarker.exe").c_str(), (app_ + "\\qzmarker.exe").c_str(), FALSE));
  // The marker program writes its second argument, followed by a newline, to the file named by its
  // first. A line for After Installation runs at once.
  qz::RunCommandLine(platform_, macros_, qz::CommandStage::InstallRun,
                     "<InstallDir>\\qzmarker.exe*?\"<InstallDir>\\after.txt\" done*?Hide*?After Installation*?Yes*?",
                     &*record);
  EXPECT_EQ(ReadBytes(app_ + "\\after.txt"), "done\n");
  // A line for After Uninstallation does not run. It is stored in ExecAfterUninstall without its
  // stage field and without the empty last field.
  qz::RunCommandLine(platform_, macros_, qz::CommandStage::InstallRun,
                     "<InstallDir>\\qzmarker.exe*?/u*?Hide*?After Uninstallation*?No*?", &*record);
  EXPECT_EQ(Entries("ExecAfterUninstall"), std::vector<std::string>{app_ + "\\qzmarker.exe*?/u*?Hide*?No"});

  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD number = 0xFFFFFFFF;
  RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
  RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>("Number"), 7);
  RegCloseKey(key);
  // <V> reads the string value Name, which holds "Number".
  qz::DefineVariable(platform_, macros_, std::string("<V>*?HKEY_CURRENT_USER*?") + kTestKey + "*?Name*?STRING*?",
                     macroState_.variables);
  // <V> is expanded in the value-name field, so <N> reads the DWORD Number. Its 0xFFFFFFFF is
  // shown signed, as -1.
  qz::DefineVariable(platform_, macros_, std::string("<N>*?HKEY_CURRENT_USER*?") + kTestKey + "*?<V>*?DWORD*?0",
                     macroState_.variables);
  EXPECT_EQ(macroState_.variables, (std::vector<std::string>{"<V>?Number", "<N>?-1"}));
}

// The log of a failed line carries the code the system gave and the
// system's own text for it, as Wine words it.
struct LinesLog : qz::ILog {
  // Keeps each log line. Start and Path are empty, because only the lines are compared.
  std::vector<std::string> lines;
  std::string Start(const qz::LogRequest&, const std::string&, const char*) override { return {}; }
  std::string Path() const override { return {}; }
  void Line(std::string_view text) override { lines.emplace_back(text); }
};

// The system's text for a code, as FormatMessage gives it.
std::string SystemText(DWORD code) {
  char text[512] = {};
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                sizeof text, nullptr);
  // Trailing CR, LF, spaces and periods are cut, giving the form of the text that the failure log
  // line carries.
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ' ||
                        text[length - 1] == '.'))
    --length;
  return std::string(text, length);
}

TEST_F(ActionsOnWindowsTest, AFailedCallIsLoggedWithTheSystemsCodeAndText) {
  LinesLog log;
  // This is the same platform as platform_, except that it logs into `log`.
  qz::Platform logged{win32_.files,     win32_.process,  dialogs_,          pump_,
                      win32_.cabinets,  win32_.shell,    win32_.windows,    win32_.profile,
                      win32_.registry,  win32_.system,   win32_.processes,  win32_.security,
                      win32_.internet,  win32_.versions, win32_.links,      win32_.registration, log,
                      win32_.digest};
  const qz::RunContext withLog{logged, macros_, *config_, *language_, state_, controls_, *record};

  // A folder on the link's way is a file: CreateDirectory fails with
  // ERROR_ALREADY_EXISTS.
  WriteBytes(app_ + "\\plain", "not a folder");
  const std::string shortcut = "<InstallDir>\\plain\\Sub\\Tool.lnk*?C:\\x.exe*?*?*?*?*?0*?Normal";
  qz::CreateShortcut(withLog, shortcut);
  // The failure cause noted by CreateShortcut comes out in this section's log line after " ->
  // FAILED: ".
  withLog.LogLine("Shortcuts", shortcut);
  ASSERT_EQ(log.lines.size(), 1u);
  const std::string text = SystemText(ERROR_ALREADY_EXISTS);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(log.lines[0], "[Shortcuts] " + shortcut + " -> FAILED: the folder " + app_ +
                              "\\plain could not be created: error 183: " + text);
  EXPECT_TRUE(state_.InstallErrors);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].find("error 183"), std::string::npos) << "the box keeps the language's text";

  // A registry function returns its code and leaves the thread's last
  // error alone: the service keeps the returned code, and the log takes it
  // with the system's text.
  SetLastError(12345);
  // The parent key does not exist and the write does not create it, so the call fails with
  // ERROR_FILE_NOT_FOUND (2).
  ASSERT_FALSE(win32_.registry.WriteValue(qz::RegistryRoot::CurrentUser, std::string(kTestKey) + "\\Missing", "Name",
                                          qz::StringValue("v")));
  EXPECT_EQ(win32_.registry.LastError(), static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(withLog.Cause("the value could not be written", win32_.registry.LastError()),
            "the value could not be written: error 2: " + SystemText(ERROR_FILE_NOT_FOUND));
}

}  // namespace
