// The install run over the real services: cabinets from gcab through the
// system's cabinet.dll, the record through the profile functions, the
// Add/Remove entry in the prefix's registry. No window: the run's controls
// are plain records here.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <memory>

#include "TestSupport.h"
#include "support/HeldControls.h"
#include "model/ControlIds.h"
#include "install/InstallRun.h"
#include "platform/win32/Win32Platform.h"

namespace {

// The running program is the package this test wrote.
class PackageProcess : public qz::Win32Process {
 public:
  // The running program's path, set by Package, so the run reads its cabinets from the file this
  // test wrote instead of from the test program itself.
  std::string package;
  std::string ProgramPath() override { return package; }
};

// Pads a number with zeros to the ten characters of the package's size fields; 7 gives
// "0000000007".
std::string Digits(std::size_t value) {
  std::string text = std::to_string(value);
  return std::string(10 - text.size(), '0') + text;
}

// The fixture also answers the macros' questions as their IMacroState: control text from the held
// controls, and the config, language, user variables and work folder from its own members.
class InstallRunWin32 : public qzt::SandboxTest, public qz::IMacroState {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    work_ = Folder("work");
    installDir_ = Path("inst\\Demo");
    // The assertions look for the installed files under installDir_, the text placed in this
    // control.
    C(qz::kIdEdit1).SetText(installDir_);
    C(qz::kIdComboBox1).SetText("Demo");
  }
  void TearDown() override {
    // The Add/Remove key is named after AppName and lives in the machine hive, so it is deleted
    // here even when an assertion failed, and a later run starts without it.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kUninstallKey) + "QZ Run Test").c_str());
    SandboxTest::TearDown();
  }

  // setup.ini, the language file and a program file holding the cabinets.
  void Package(const std::vector<std::pair<std::string, std::string>>& lines, const std::string& setup) {
    // The program file is a 1000-byte image, a ten-digit size field, the support bytes, every
    // cabinet back to back, and a ten-digit trailer holding the image length.
    std::string payload, files;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string cabinet = qzt::ReadBytes(qzt::FixturePath(lines[i].second));
      payload += cabinet;
      // Each entry reads index=target?cabinet size?Overwrite?Yes; the size is how many payload
      // bytes that entry's cabinet takes, in the order the cabinets were appended.
      files += std::to_string(i) + "=" + lines[i].first + "?" + std::to_string(cabinet.size()) + "?Overwrite?Yes\r\n";
    }
    qzt::WriteBytes(work_ + "\\setup.ini", "[Setup]\r\nAppName=QZ Run Test\r\nAppVersion=2.5\r\nFilesCount=" +
                                               std::to_string(lines.size()) + "\r\n" + setup + "[Files]\r\n" + files);
    qzt::WriteBytes(work_ + "\\English.lng",
                    "[Install]\r\n10=Finishing setup...\r\n[Uninstall]\r\n0=<AppName> <AppVersion> Uninstall\r\n");
    const std::string image(1000, 'M'), support = "SUPPORT";
    process_.package = Path("setup.bin");
    qzt::WriteBytes(process_.package, image + Digits(support.size()) + support + payload + Digits(image.size()));
    // The first cabinet starts past the image, the size field and the support bytes: 1000 + 10 + 7
    // = 1017.
    state_.PayloadCursor = static_cast<std::int32_t>(image.size() + 10 + support.size());
    // Reads config_, so the test must load setup.ini into config_ before calling Package.
    state_.UninstallEnabled = config_.Uninstall();
  }

  // Only EInstallStopped becomes false; any other exception leaves Run and fails the test.
  bool Run() {
    try {
      qz::RunInstall(qz::InstallRunParts{services_, macros_, config_, language_, state_, controls_, work_});
      return true;
    } catch (const qz::EInstallStopped&) {
      return false;
    }
  }

  qz::Control& C(int id) { return controls_.C(id); }
  std::string ControlText(int id) override { return controls_.C(id).Text(); }
  const qz::SetupConfig* Config() override { return &config_; }
  const qz::IniFile* Language() override { return &language_; }
  const std::vector<std::string>& UserVariables() override { return variables_; }
  std::string WorkFolderPath() override { return work_; }
  qz::WindowHandle Owner() override { return nullptr; }

  static constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  qz::Win32Platform real_;
  PackageProcess process_;
  // Every real service except the process, which PackageProcess replaces; real_ and process_ are
  // declared above, so they exist before this aggregate takes them.
  qz::Platform services_{real_.files,   process_,       real_.dialogs, real_.pump,     real_.cabinets,
                         real_.shell,   real_.windows,  real_.profile, real_.registry, real_.system,
                         real_.processes, real_.security, real_.internet, real_.versions, real_.links,
                         real_.registration, real_.log, real_.digest};
  std::string work_, installDir_;
  // Empty paths until the test has written the files; the test then assigns loaded copies.
  qz::SetupConfig config_{real_.profile, ""};
  qz::IniFile language_{real_.profile, ""};
  qz::TextMacros macros_{services_, *this};
  qz::SetupState state_;
  std::vector<std::string> variables_;
  qzt::HeldControls controls_;
};

TEST_F(InstallRunWin32, InstallsRecordsAndRegistersThroughTheSystem) {
  // Loaded before Package, which reads the uninstall switch from config_.
  config_ = qz::SetupConfig(real_.profile, work_ + "\\setup.ini");
  language_ = qz::IniFile(real_.profile, work_ + "\\English.lng");
  Package({{"<InstallDir>\\docs\\a.txt", "run-a.cab"}, {"<InstallDir>\\b.txt", "run-b.cab"}},
          "Uninstall=1\r\nShowAddRemove=1\r\nFilesSize=4096\r\n");
  ASSERT_TRUE(Run());

  EXPECT_EQ(qzt::ReadBytes(installDir_ + "\\docs\\a.txt"), "alpha\r\n");
  EXPECT_EQ(qzt::ReadBytes(installDir_ + "\\b.txt"), "bravo, a little longer\r\n");
  EXPECT_FALSE(qzt::FolderExists(work_ + "\\QZCOMPARE"));

  // The record as the profile functions wrote it, copied into the folder.
  const std::string record = qzt::ReadBytes(installDir_ + "\\Uninstall.ini");
  EXPECT_NE(record.find("[Messages]\r\n0=QZ Run Test 2.5 Uninstall\r\n"), std::string::npos) << record;
  EXPECT_NE(record.find("InstallDir=" + installDir_ + "\r\n"), std::string::npos) << record;
  // Folders are listed from the outermost one made inward: inst, then inst\Demo, then its docs
  // folder.
  EXPECT_NE(record.find("[Folders]\r\n0=" + Path("inst") + "\r\n1=" + installDir_ + "\r\n2=" + installDir_ +
                        "\\docs\r\n"),
            std::string::npos)
      << record;
  // The record lists itself first, then the files in package order.
  EXPECT_NE(record.find("[Files]\r\n0=" + installDir_ + "\\Uninstall.ini\r\n1=" + installDir_ + "\\docs\\a.txt\r\n2=" +
                        installDir_ + "\\b.txt\r\n"),
            std::string::npos)
      << record;

  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kUninstallKey) + "QZ Run Test").c_str(), 0, KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD size = 0, type = 0, estimated = 0;
  // RegQueryValueExA writes the byte count back into size, so it is reset before each query.
  size = sizeof estimated;
  EXPECT_EQ(RegQueryValueExA(key, "EstimatedSize", nullptr, &type, reinterpret_cast<BYTE*>(&estimated), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  // FilesSize=4096 bytes becomes 4 in EstimatedSize, which Add/Remove reads in kilobytes.
  EXPECT_EQ(estimated, 4u);
  char text[512] = {};
  size = sizeof text;
  EXPECT_EQ(RegQueryValueExA(key, "UninstallString", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::string(text), installDir_ + "\\Uninstall.exe");
  RegCloseKey(key);

  // A second run into the same folder merges: nothing is listed twice.
  Package({{"<InstallDir>\\docs\\a.txt", "run-a.cab"}, {"<InstallDir>\\b.txt", "run-b.cab"}},
          "Uninstall=1\r\nShowAddRemove=1\r\nFilesSize=4096\r\n");
  ASSERT_TRUE(Run());
  // Equal byte for byte: the second run's entries merged into the record and added no line twice.
  EXPECT_EQ(qzt::ReadBytes(installDir_ + "\\Uninstall.ini"), record);
}

}  // namespace
