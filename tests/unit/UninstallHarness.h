#pragma once
// What the uninstaller's tests share: the doubles as the uninstaller's
// services, a Windows of folders and shell folders, and an installation of
// "Demo" in C:\Program Files\Demo with its record.
#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "doubles/TestPlatform.h"
#include "run/RecordSeal.h"
#include "platform/System.h"
#include "platform/UninstallServices.h"
#include "uninstall/Uninstallation.h"

namespace qz::test {

inline constexpr const char* kDemoDir = "C:\\Program Files\\Demo";
inline constexpr const char* kDemoProgram = "C:\\Program Files\\Demo\\Uninstall.exe";
inline constexpr const char* kDemoRecord = "C:\\Program Files\\Demo\\Uninstall.ini";
inline constexpr std::uint32_t kOriginalId = 77;
// The value of the inherited handle to the original in the copy.
inline constexpr std::uint32_t kOriginalHandle = 680;

// The record's head as the setup program writes it (no list sections).
inline std::string RecordHead(const std::string& general = "") {
  return "[Messages]\r\n0=Demo 1.0 Uninstall\r\n1=Remove Demo?\r\n2=Demo was removed.\r\n3=Visit the Demo page?\r\n"
         "4=Demo is running.%nClose it.\r\n5=Restart now?\r\n6=Demo needs an administrator.\r\n"
         "[General]\r\nAppName=Demo\r\nAppVersion=1.0\r\nAdmin=0\r\nInstallDir=C:\\Program Files\\Demo\r\n" +
         general;
}

// A list section: key "0", "1", … in the order given.
inline std::string ListSection(const std::string& name, const std::vector<std::string>& entries) {
  std::string text = "[" + name + "]\r\n";
  for (std::size_t i = 0; i < entries.size(); ++i) text += std::to_string(i) + "=" + entries[i] + "\r\n";
  return text;
}

class UninstallTest : public ::testing::Test {
 protected:
  UninstallTest() {
    p.system.windowsFolder = "C:\\WINDOWS";
    p.system.systemFolder = "C:\\WINDOWS\\system32";
    p.system.tempPath = "C:\\Users\\Ann\\AppData\\Local\\Temp\\";
    p.process.tempFolder = "C:\\Users\\Ann\\AppData\\Local\\Temp";
    p.system.folders = {
        {csidl::kDesktop, "C:\\Users\\Ann\\Desktop"},
        {csidl::kPrograms, "C:\\Users\\Ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
        {csidl::kPersonal, "C:\\Users\\Ann\\Documents"},
        {csidl::kStartMenu, "C:\\Users\\Ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu"},
        {csidl::kFonts, "C:\\WINDOWS\\Fonts"},
        {csidl::kCommonPrograms, "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"},
        {csidl::kCommonDesktop, "C:\\Users\\Public\\Desktop"},
        {csidl::kAppData, "C:\\Users\\Ann\\AppData\\Roaming"},
        {0x23, "C:\\ProgramData"},             // common application data
        {0x26, "C:\\Program Files (x86)"},     // Program Files, as a 32-bit program sees it
        {0x28, "C:\\Users\\Ann"},              // the profile
        {0x2B, "C:\\Program Files (x86)\\Common Files"},
    };
    // The 64-bit Program Files, which only the registry names.
    p.registry.Set(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramW6432Dir",
                   "C:\\Program Files");
    for (const auto& [id, folder] : p.system.folders) p.files.AddFolder(folder);
    p.files.AddFolder(p.system.systemFolder);
    p.files.AddFolder(p.process.tempFolder);
    p.files.AddFile(kDemoProgram, "MZ uninstaller");
    p.process.programPath = "C:\\Users\\Ann\\AppData\\Local\\Temp\\QZUninstall.exe";
  }

  // Writes the record beside the original program and seals it, as the
  // setup program does.
  void Record(const std::string& text) {
    UnsealedRecord(text);
    Seal(kDemoRecord);
  }
  // The same without the seal: a record from before the seal, or planted.
  void UnsealedRecord(const std::string& text) { p.files.AddFile(kDemoRecord, text); }
  void Seal(const std::string& record) {
    ASSERT_TRUE(WriteRecordSeal(p.files, p.system, p.digest, p.registry, record, p.files.Data(record)));
  }

  // The copy's work, as the original starts it.
  int Uninstall(bool silent = true) {
    return qz::Uninstall(services, kDemoProgram, kOriginalId, silent, {}, kOriginalHandle);
  }

  // The paths at and below a folder, compared as Windows compares them.
  std::set<std::string> Below(const std::string& folder) const { return p.files.PathsBelow(folder); }
  static std::set<std::string> Lower(std::initializer_list<std::string> paths) {
    std::set<std::string> lower;
    for (std::string path : paths) {
      for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      lower.insert(path);
    }
    return lower;
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ShownMessage& m : p.dialogs.shown) texts.push_back(m.text);
    return texts;
  }

  TestPlatform p;
  UninstallServices services{p.files,    p.process, p.dialogs,   p.pump,     p.shell,       p.profile,
                             p.registry, p.system,  p.processes, p.security, p.registration, p.log,
                             p.digest,   p.process};
};

}  // namespace qz::test
