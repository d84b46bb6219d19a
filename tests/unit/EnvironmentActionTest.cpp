/*
 * Tests ApplyEnvironmentLine, which takes four "*?"-separated fields (variable, text, mode, Yes or
 * No for recording) and changes that variable under the machine's environment key. The tests check
 * the resulting text and registry type, the lines written to the Environment record, and the
 * single box and InstallErrors flag on a failure. The fixture seeds Tools as a plain string and
 * Path as an expandable string.
 */
#include "ActionTestSupport.h"
#include "actions/Environment.h"

namespace qz {
namespace {

constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;
// The machine-wide environment key every line writes to. Failure messages name it under HKLM.
constexpr const char* kKey = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

class EnvironmentActionTest : public test::ActionTest {
 protected:
  // ModesAndTheirRecords calls SetUp again for each case, so that each case starts from these two
  // seed values.
  void SetUp() override {
    Open();
    p.registry.Set(kMachine, kKey, "Tools", "C:\\A");
    p.registry.SetValue(kMachine, kKey, "Path", StringValue("%SystemRoot%\\system32", reg_type::kExpandString));
  }
  // Value is nullopt for an absent variable. Text maps that to "<missing>" and a non-text value to
  // "<not text>", so expected strings can name either case.
  std::optional<RegistryValue> Value(const std::string& name) { return p.registry.Get(kMachine, kKey, name); }
  std::string Text(const std::string& name) {
    const std::optional<RegistryValue> value = Value(name);
    return value ? AsString(*value).value_or("<not text>") : "<missing>";
  }
};

TEST_F(EnvironmentActionTest, ModesAndTheirRecords) {
  // entries are the record's lines. U is followed by the part added by an append or prepend. W or
  // E is followed by the old plain or expandable text of an overwrite. D marks a variable that did
  // not exist.
  struct Case {
    const char* line;
    const char* variable;
    const char* text;
    std::vector<std::string> entries;
  } cases[] = {
      {"Tools*?C:\\Tools*?Append*?Yes", "Tools", "C:\\A;C:\\Tools", {"UTools*?C:\\Tools"}},
      // A prepend's part carries the separator after it, so that it is undone at the front.
      {"Tools*?C:\\Tools*?Prepend*?Yes", "Tools", "C:\\Tools;C:\\A", {"UTools*?C:\\Tools;"}},
      {"Tools*?C:\\New*?Overwrite*?Yes", "Tools", "C:\\New", {"WTools*?C:\\A"}},
      {"Tools*?C:\\New*?Overwrite*?No", "Tools", "C:\\New", {}},
      // An expandable string overwritten is recorded so that it comes back expandable.
      {"Path*?C:\\New*?Overwrite*?Yes", "Path", "C:\\New", {"EPath*?%SystemRoot%\\system32"}},
      // A missing variable is created by every writing mode, and recorded as new.
      {"Fresh*?C:\\F*?Append*?Yes", "Fresh", "C:\\F", {"DFresh"}},
      {"Fresh*?C:\\F*?Prepend*?Yes", "Fresh", "C:\\F", {"DFresh"}},
      {"Fresh*?C:\\F*?Overwrite*?Yes", "Fresh", "C:\\F", {"DFresh"}},
      {"Tools*?*?Remove*?Yes", "Tools", "<missing>", {}},
      {"Fresh*?*?Remove*?Yes", "Fresh", "<missing>", {}},
      // Modes compare exactly; other field counts do nothing.
      {"Tools*?C:\\Tools*?append*?Yes", "Tools", "C:\\A", {}},
      {"Tools*?C:\\Tools*?Append", "Tools", "C:\\A", {}},
      {"Tools*?C:\\Tools*?Append*?Yes*?", "Tools", "C:\\A;C:\\Tools", {"UTools*?C:\\Tools"}},
      {"Tools*?C:\\Tools*?Append*?Yes*?x", "Tools", "C:\\A", {}},
      // Fields 1 and 2 are expanded.
      {"<AppName>Home*?<InstallDir>*?Overwrite*?Yes", "DemoHome", "C:\\App", {"DDemoHome"}},
  };
  // Restoring the seeds and deleting the record file and the created variables keeps each case
  // from seeing the last one's changes.
  for (const Case& c : cases) {
    SetUp();
    p.files.DeleteFile(test::kRecordPath);
    p.registry.DeleteValue(kMachine, kKey, "Fresh");
    p.registry.DeleteValue(kMachine, kKey, "DemoHome");
    ApplyEnvironmentLine(*run, c.line);
    EXPECT_EQ(Text(c.variable), c.text) << c.line;
    EXPECT_EQ(Entries("Environment"), c.entries) << c.line;
    EXPECT_TRUE(p.dialogs.shown.empty()) << c.line;
  }
}

// Recording the same append twice keeps one U entry, while the text is added twice. The two lines
// together leave 200 ms slept.
TEST_F(EnvironmentActionTest, TheSameAppendTwiceAddsTheTextTwiceAndRecordsItOnce) {
  ApplyEnvironmentLine(*run, "Tools*?C:\\Tools*?Append*?Yes");
  ApplyEnvironmentLine(*run, "Tools*?C:\\Tools*?Append*?Yes");
  EXPECT_EQ(Text("Tools"), "C:\\A;C:\\Tools;C:\\Tools");
  EXPECT_EQ(Entries("Environment"), std::vector<std::string>{"UTools*?C:\\Tools"});
  EXPECT_EQ(p.pump.slept, 200u);
}

// An existing variable keeps its type. A new one becomes expandable only when its text holds a
// %name% reference; a lone or doubled percent sign leaves it plain.
TEST_F(EnvironmentActionTest, AVariableKeepsItsTypeAndANewOneWithAReferenceIsExpandable) {
  ApplyEnvironmentLine(*run, "Path*?C:\\Tools*?Append*?Yes");
  EXPECT_EQ(Value("Path")->type, reg_type::kExpandString);
  EXPECT_EQ(Text("Path"), "%SystemRoot%\\system32;C:\\Tools");
  ApplyEnvironmentLine(*run, "Path*?%ProgramFiles%\\x*?Overwrite*?No");
  EXPECT_EQ(Value("Path")->type, reg_type::kExpandString);

  ApplyEnvironmentLine(*run, "Tools*?%WINDIR%*?Prepend*?No");
  EXPECT_EQ(Value("Tools")->type, reg_type::kString) << "a plain string stays plain";

  ApplyEnvironmentLine(*run, "Ref*?%SystemRoot%\\bin*?Overwrite*?No");
  EXPECT_EQ(Value("Ref")->type, reg_type::kExpandString);
  // Writing, removing and writing again makes each write a new variable, so its type is chosen
  // from the text rather than kept.
  for (const char* text : {"100%", "50% and 60", "%%", "C:\\Plain"}) {
    ApplyEnvironmentLine(*run, std::string("Plain*?") + text + "*?Overwrite*?No");
    ApplyEnvironmentLine(*run, "Plain*?*?Remove*?No");
    ApplyEnvironmentLine(*run, std::string("Plain*?") + text + "*?Overwrite*?No");
    EXPECT_EQ(Value("Plain")->type, reg_type::kString) << text;
    ApplyEnvironmentLine(*run, "Plain*?*?Remove*?No");
  }
}

TEST_F(EnvironmentActionTest, FailuresShowMessage18AndNoPause) {
  // The box text for Tools is a heading, the HKLM path with the value name, a blank line, then the
  // system's error text.
  const std::string message = "Error creating registry value:\r\nHKLM\\" + std::string(kKey) +
                              "\\Tools\r\n\r\nAccess is denied.";
  // An old value that is not text cannot be extended or recorded.
  p.registry.SetValue(kMachine, kKey, "Tools", DwordValue(1));
  // Each failing line shows exactly this one message, sets InstallErrors, and is followed by no
  // sleep.
  for (const char* line : {"Tools*?x*?Append*?No", "Tools*?x*?Prepend*?No", "Tools*?x*?Overwrite*?Yes"}) {
    Reset();
    ApplyEnvironmentLine(*run, line);
    EXPECT_EQ(Shown(), std::vector<std::string>{message}) << line;
    EXPECT_TRUE(state.InstallErrors) << line;
    EXPECT_EQ(p.pump.slept, 0u) << line;
  }
  // Overwriting without recording does not need the old value.
  Reset();
  ApplyEnvironmentLine(*run, "Tools*?x*?Overwrite*?No");
  EXPECT_TRUE(p.dialogs.shown.empty());
  EXPECT_EQ(Text("Tools"), "x");

  // Without the right to write: every writing mode fails, Remove shows no
  // box but counts.
  p.registry.DenyWrites(kMachine, kKey);
  for (const char* line : {"Tools*?y*?Append*?Yes", "New*?y*?Prepend*?Yes", "New*?y*?Overwrite*?No"}) {
    Reset();
    ApplyEnvironmentLine(*run, line);
    EXPECT_EQ(Shown().size(), 1u) << line;
    EXPECT_TRUE(state.InstallErrors) << line;
  }
  Reset();
  ApplyEnvironmentLine(*run, "Tools*?*?Remove*?Yes");
  EXPECT_TRUE(p.dialogs.shown.empty());
  EXPECT_TRUE(state.InstallErrors);
  EXPECT_EQ(Text("Tools"), "x");
  ExpectFailureBoxes();
}

}  // namespace
}  // namespace qz
