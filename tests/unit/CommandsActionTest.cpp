/*
 * Drives RunCommandLine and DefineVariable through ActionTest's fake platform. A command line
 * holds command, parameters, window, stage, wait flag and platform, separated by "*?". A stage
 * either starts its own lines or records the uninstall ones into the record's sections, and
 * Started drains the fake process and shell lists so each check sees only new starts. A variable
 * line gives a token, registry root, key, value, type and default, and appends "<token>?value" to
 * the variable list that macro expansion later reads.
 */
#include "ActionTestSupport.h"
#include "actions/Commands.h"

namespace qz {
namespace {

class CommandsActionTest : public test::ActionTest {
 protected:
  void SetUp() override {
    Open();
    p.files.AddFolder("C:\\App");
    // The main target exists, so lines naming it resolve to a real file.
    p.files.AddFile("C:\\App\\tool.exe", "MZ");
  }
  void RunLine(CommandStage stage, const std::string& line) {
    RunCommandLine(services, macros, stage, line, &*record);
  }
  // What was started: "wait:<command line>" or "shell:<file>|<parameters>|<folder>", with the window state.
  std::vector<std::string> Started() {
    std::vector<std::string> started;
    // Process starts are listed before shell starts, whatever order they ran in.
    for (const auto& s : p.process.started) started.push_back("wait:" + s.commandLine + "#" + std::to_string(s.show));
    for (const auto& e : p.shell.executed)
      started.push_back("shell:" + e.file + "|" + e.parameters + "|" + e.folder + "#" + std::to_string(e.show));
    p.process.started.clear();
    p.shell.executed.clear();
    return started;
  }
};

TEST_F(CommandsActionTest, EachStageRunsOrRecordsItsOwnLines) {
  // Startup runs only the "Before Installation" line that waits. It is shown minimized as 2, with
  // the path quoted and <AppName> expanded to Demo.
  const std::string before = "<InstallDir>\\tool.exe*?/a <AppName>*?Minimize*?Before Installation*?Yes*?";
  const std::string after = "<InstallDir>\\tool.exe*?/b*?Maximize*?After Installation*?No*?";
  const std::string beforeUn = "<InstallDir>\\tool.exe*?/u <AppName>*?Hide*?Before Uninstallation*?Yes*?";
  const std::string afterUn = "C:\\App\\tool.exe*?*?Normal*?After Uninstallation*?No*?x86";
  for (const std::string& line : {before, after, beforeUn, afterUn}) RunLine(CommandStage::Startup, line);
  EXPECT_EQ(Started(), std::vector<std::string>{"wait:\"C:\\App\\tool.exe\" /a Demo#2"});
  EXPECT_TRUE(record->ReadSection("ExecBeforeUninstall").empty()) << "start-up records nothing";

  // InstallRun opens the "After Installation" line through the shell, with wait No and Maximize as
  // 3, splitting the file name from its folder. It records each uninstall line as command,
  // parameters, window and wait, dropping stage and platform and expanding macros.
  for (const std::string& line : {before, after, beforeUn, afterUn}) RunLine(CommandStage::InstallRun, line);
  EXPECT_EQ(Started(), std::vector<std::string>{"shell:tool.exe|/b|C:\\App#3"});
  EXPECT_EQ(Entries("ExecBeforeUninstall"), std::vector<std::string>{"C:\\App\\tool.exe*?/u Demo*?Hide*?Yes"});
  EXPECT_EQ(Entries("ExecAfterUninstall"), std::vector<std::string>{"C:\\App\\tool.exe*?*?Normal*?No"});
  // Running the lines pumps messages, at least three times over these four lines.
  EXPECT_GE(p.pump.pumps, 3);

  // Stages compare exactly.
  RunLine(CommandStage::InstallRun, "C:\\App\\tool.exe*?*?Normal*?after installation*?No*?");
  RunLine(CommandStage::Startup, "C:\\App\\tool.exe*?*?Normal*?Before installation*?No*?");
  EXPECT_TRUE(Started().empty());
}

TEST_F(CommandsActionTest, WaitFlagAndTargetDecideHowTheCommandStarts) {
  struct Case {
    const char* line;
    std::vector<std::string> started;
  } cases[] = {
      {"C:\\App\\tool.exe*?/q*?Normal*?After Installation*?Yes", {"wait:\"C:\\App\\tool.exe\" /q#1"}},
      // A program that does not exist starts nothing, and the run goes on.
      {"C:\\App\\gone.exe*?/q*?Normal*?After Installation*?Yes", {"wait:\"C:\\App\\gone.exe\" /q#1"}},
      {"C:\\App\\tool.exe*?/q*?Hide*?After Installation*?yes", {"shell:tool.exe|/q|C:\\App#0"}},
      // No such file: the shell opens the text, without the parameters.
      {"http://example.com/?a=1*?/q*?Normal*?After Installation*?No", {"shell:http://example.com/?a=1||#1"}},
      {"C:\\App\\gone.txt*?/q*?Normal*?After Installation*?No", {"shell:C:\\App\\gone.txt||#1"}},
  };
  // The fake refuses any command line containing "gone". The gone.exe attempt is still listed, and
  // the following cases still run.
  p.process.onStart = [](const std::string& commandLine) { return commandLine.find("gone") == std::string::npos; };
  for (const Case& c : cases) {
    RunLine(CommandStage::InstallRun, c.line);
    EXPECT_EQ(Started(), c.started) << c.line;
  }
}

TEST_F(CommandsActionTest, ALongCommandLineIsNotCut) {
  // All 600 parameter characters reach the command line whole.
  const std::string parameters(600, 'p');
  RunLine(CommandStage::InstallRun, "C:\\App\\tool.exe*?" + parameters + "*?Normal*?After Installation*?Yes");
  EXPECT_EQ(Started(), std::vector<std::string>{"wait:\"C:\\App\\tool.exe\" " + parameters + "#1"});
}

TEST_F(CommandsActionTest, ThePlatformFieldLimitsTheLineToOneKindOfWindows) {
  // After trimming, "x86" limits a line to 32-bit Windows and "x64" to Wow64. The comparison keeps
  // case, so "X64", the empty field and any other text run everywhere.
  const char* fields[] = {"x86", " x64 ", "", "X64", "any"};
  for (Wow64Answer answer :
       {Wow64Answer::Native, Wow64Answer::Wow64, Wow64Answer::FunctionAbsent, Wow64Answer::CallFailed}) {
    p.processes.wow64 = answer;
    const bool wide = answer == Wow64Answer::Wow64;
    std::vector<std::string> ran;
    for (const char* field : fields) {
      const std::size_t recorded = Entries("ExecBeforeUninstall").size();
      // The twin uninstall line gets parameters unique to this answer and field. Whether it was
      // recorded shows whether the platform filter passed it as well.
      RunLine(CommandStage::InstallRun, std::string("C:\\App\\tool.exe*?*?Normal*?After Installation*?Yes*?") + field);
      RunLine(CommandStage::InstallRun,
              "C:\\App\\tool.exe*?" + std::to_string(static_cast<int>(answer)) + field +
                  "*?Normal*?Before Uninstallation*?Yes*?" + field);
      const bool started = !Started().empty();
      EXPECT_EQ(started, Entries("ExecBeforeUninstall").size() > recorded)
          << field << ": a line left out leaves no trace";
      if (started) ran.push_back(field);
    }
    // A system that cannot tell counts as 32-bit Windows, as one without
    // the function does.
    const std::vector<std::string> expected = wide ? std::vector<std::string>{" x64 ", "", "X64", "any"}
                                                   : std::vector<std::string>{"x86", "", "X64", "any"};
    EXPECT_EQ(ran, expected);
  }
}

TEST_F(CommandsActionTest, LinesOfTooFewFieldsArePassedOver) {
  // An empty line, a bare command, four fields, and four fields with a trailing separator all
  // start nothing.
  for (const char* line : {"", "C:\\App\\tool.exe", "C:\\App\\tool.exe*?/q*?Normal*?After Installation",
                           "C:\\App\\tool.exe*?/q*?Normal*?After Installation*?"}) {
    RunLine(CommandStage::InstallRun, line);
    EXPECT_TRUE(Started().empty()) << line;
  }
  // Five fields: the platform field is empty, so the line runs everywhere.
  RunLine(CommandStage::InstallRun, "C:\\App\\tool.exe*?/q*?Normal*?After Installation*?Yes");
  EXPECT_EQ(Started().size(), 1u);
}

class VariablesTest : public test::ActionTest {
 protected:
  // Define appends to macroState.variables, which the macros read, so later lines and Expand see
  // earlier tokens.
  void Define(const std::string& line) { DefineVariable(services, macros, line, macroState.variables); }
};

TEST_F(VariablesTest, ValuesComeFromTheRegistryWithTheirTypeOrTheDefault) {
  const RegistryRoot hklm = RegistryRoot::LocalMachine, hkcu = RegistryRoot::CurrentUser;
  p.registry.Set(hklm, "SOFTWARE\\Vendor", "Path", "D:\\Vendor");
  p.registry.SetValue(hklm, "SOFTWARE\\Vendor", "Count", DwordValue(0xFFFFFFFFu));
  p.registry.SetValue(hklm, "SOFTWARE\\Vendor", "Expand", StringValue("%X%", reg_type::kExpandString));
  p.registry.Set(hkcu, "Software\\Demo", "", "user default");
  // A DWORD of 0xFFFFFFFF reads as signed -1, and an expandable string stays unexpanded under
  // STRING. A requested type other than the stored one, or spelled in another case, gives the
  // default, and the default itself is macro-expanded.
  struct Case {
    const char* line;
    const char* entry;
  } cases[] = {
      {"<VP>*?HKEY_LOCAL_MACHINE*?SOFTWARE\\Vendor*?Path*?STRING*?none", "<VP>?D:\\Vendor"},
      {"<VC>*?HKEY_LOCAL_MACHINE*?SOFTWARE\\Vendor*?Count*?DWORD*?0", "<VC>?-1"},
      {"<VE>*?HKEY_LOCAL_MACHINE*?SOFTWARE\\Vendor*?Expand*?STRING*?", "<VE>?%X%"},
      // Another type than the value has: the default.
      {"<V1>*?HKEY_LOCAL_MACHINE*?SOFTWARE\\Vendor*?Count*?STRING*?dflt", "<V1>?dflt"},
      {"<V2>*?HKEY_LOCAL_MACHINE*?SOFTWARE\\Vendor*?Path*?DWORD*?7", "<V2>?7"},
      {"<V3>*?HKEY_LOCAL_MACHINE*?SOFTWARE\\Vendor*?Path*?string*?x", "<V3>?x"},
      // Missing key or value; five fields give an empty default.
      {"<V4>*?HKEY_LOCAL_MACHINE*?SOFTWARE\\None*?Path*?STRING*?<AppName>", "<V4>?Demo"},
      {"<V5>*?HKEY_LOCAL_MACHINE*?SOFTWARE\\Vendor*?Missing*?STRING", "<V5>?"},
      // Any other root text is the current user's; an empty name the default value.
      {"<V6>*?HKCU*?Software\\Demo*?*?STRING*?none", "<V6>?user default"},
  };
  for (const Case& c : cases) {
    // Cleared per case so each line's single entry is checked alone.
    macroState.variables.clear();
    Define(c.line);
    EXPECT_EQ(macroState.variables, std::vector<std::string>{c.entry}) << c.line;
  }
}

TEST_F(VariablesTest, ALaterLineUsesAnEarlierToken) {
  const RegistryRoot hklm = RegistryRoot::LocalMachine;
  p.registry.Set(hklm, "SOFTWARE\\Vendor", "Product", "Widget");
  p.registry.Set(hklm, "SOFTWARE\\Vendor\\Widget", "Home", "D:\\Widget");
  Define("<Product>*?HKEY_LOCAL_MACHINE*?SOFTWARE\\Vendor*?Product*?STRING*?");
  // <product> in the key path matches <Product> regardless of case, and the default may use a
  // token too. The third line's missing key falls back to a default built from <Home>.
  Define("<Home>*?HKEY_LOCAL_MACHINE*?SOFTWARE\\Vendor\\<product>*?Home*?STRING*?<Product>-none");
  Define("<Other>*?HKEY_LOCAL_MACHINE*?SOFTWARE\\Missing*?Home*?STRING*?<Home>\\x");
  EXPECT_EQ(macroState.variables,
            (std::vector<std::string>{"<Product>?Widget", "<Home>?D:\\Widget", "<Other>?D:\\Widget\\x"}));
  // Expansion also ignores the token's case.
  EXPECT_EQ(macros.Expand("<HOME>\\bin"), "D:\\Widget\\bin");
}

TEST_F(VariablesTest, LinesOfTooFewFieldsDefineNothing) {
  // Four or fewer fields, with or without a trailing separator, define nothing.
  for (const char* line : {"", "<A>", "<A>*?HKEY_LOCAL_MACHINE*?SOFTWARE*?x", "<A>*?HKEY_LOCAL_MACHINE*?SOFTWARE*?x*?"})
    Define(line);
  EXPECT_TRUE(macroState.variables.empty());
  EXPECT_EQ(p.registry.reads, 0) << "nothing is read for a line that is not valid";
}

}  // namespace
}  // namespace qz
