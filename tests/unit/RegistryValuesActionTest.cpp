/*
 * Tests EncodeRegistryData, which turns a type name and data text into a registry type and bytes,
 * and WriteRegistryLine, which runs one [Registry] line against the run's registry and uninstall
 * record. A line holds seven "*?"-separated fields: root, key, value name, type, data, an
 * overwrite flag and an uninstall flag. The fixture first puts the lines into setup.ini and
 * ListBox1, then writes them in order. The tests check the values in the fake registry, the
 * RegistryKeys and RegistryValues entries of the uninstall record, the pause taken after a write
 * and the message boxes shown.
 */
#include "ActionTestSupport.h"
#include "actions/Commands.h"
#include "actions/RegistryData.h"
#include "actions/RegistryValues.h"

namespace qz {
namespace {

constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;
constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;

// Builds on test::ActionTest, which supplies the platform double p, the run, the controls, the
// state and the record helpers used below.
class RegistryValuesActionTest : public test::ActionTest {
 protected:
  // setup.ini with these [Registry] lines, listed in ListBox1 as the run does.
  void Lines(const std::vector<std::string>& lines) {
    std::string section = "[Registry]\r\n";
    controls.C(kIdListBox1).ClearItems();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Each line is keyed by its index, so the lines {"a","b"} become "0=a" and "1=b", and
      // ListBox1 holds "0" and "1".
      section += std::to_string(i) + "=" + lines[i] + "\r\n";
      controls.C(kIdListBox1).AddItem(std::to_string(i));
    }
    Open(section);
  }
  // The lines are written one after another, so a later line sees the keys an earlier one created.
  // This is what the keep and record rules below depend on.
  void WriteAll(const std::vector<std::string>& lines) {
    Lines(lines);
    for (const std::string& line : lines) WriteRegistryLine(*run, line);
  }
  // Reads straight from the fake registry, bypassing the code under test. Returns nullopt when the
  // key or value is absent.
  std::optional<RegistryValue> Value(RegistryRoot root, const std::string& key, const std::string& name) {
    return p.registry.Get(root, key, name);
  }
};

// Strings are stored with their closing NUL, so "text" becomes 5 bytes and "" becomes one. A DWORD
// is stored as 4 little-endian bytes: "255" and "$FF" both give FF 00 00 00, and "-1" wraps to FF
// FF FF FF. 4294967296 is 2^32, one past the largest DWORD, so it is Invalid.
TEST(RegistryData, EncodesEachTypeAsWritten) {
  struct Case {
    const char* type;
    const char* data;
    RegistryData::Status status;
    std::uint32_t regType;
    std::string bytes;
  } cases[] = {
      {"REG_SZ", "text", RegistryData::Valid, reg_type::kString, std::string("text\0", 5)},
      {"STRING", "", RegistryData::Valid, reg_type::kString, std::string("\0", 1)},
      {"REG_EXPAND_SZ", "%WINDIR%\\x", RegistryData::Valid, reg_type::kExpandString, std::string("%WINDIR%\\x\0", 11)},
      {"REG_DWORD", "255", RegistryData::Valid, reg_type::kDword, std::string("\xFF\0\0\0", 4)},
      {"DWORD", "$FF", RegistryData::Valid, reg_type::kDword, std::string("\xFF\0\0\0", 4)},
      {"DWORD", "-1", RegistryData::Valid, reg_type::kDword, std::string("\xFF\xFF\xFF\xFF", 4)},
      {"DWORD", "abc", RegistryData::Invalid, 0, ""},
      {"DWORD", "", RegistryData::Invalid, 0, ""},
      {"DWORD", "4294967296", RegistryData::Invalid, 0, ""},
      {"REG_BINARY", "0A 1B ff", RegistryData::Valid, reg_type::kBinary, "\x0A\x1B\xFF"},
      {"BINARY", "0a,1B,", RegistryData::Valid, reg_type::kBinary, "\x0A\x1B"},
      // Three characters a byte, the third a separator. Data whose digits
      // would be lost (one where a separator stands, a last one without its
      // pair) is malformed, as a digit that is none.
      {"BINARY", "0A1B", RegistryData::Invalid, 0, ""},
      {"BINARY", "0A1", RegistryData::Invalid, 0, ""},
      {"BINARY", "01,02,3", RegistryData::Invalid, 0, ""},
      {"BINARY", "0A 1", RegistryData::Invalid, 0, ""},
      {"BINARY", "0A 1B ", RegistryData::Valid, reg_type::kBinary, "\x0A\x1B"},
      {"BINARY", "0A 1B  ", RegistryData::Valid, reg_type::kBinary, "\x0A\x1B"},
      {"BINARY", "0A-1B-", RegistryData::Valid, reg_type::kBinary, "\x0A\x1B"},
      {"BINARY", "", RegistryData::Valid, reg_type::kBinary, ""},
      {"BINARY", "0G", RegistryData::Invalid, 0, ""},
      // Names compare exactly.
      {"reg_sz", "x", RegistryData::UnknownType, 0, ""},
      {"REG_MULTI_SZ", "x", RegistryData::UnknownType, 0, ""},
  };
  for (const Case& c : cases) {
    const RegistryData data = EncodeRegistryData(c.type, c.data);
    EXPECT_EQ(data.status, c.status) << c.type << " " << c.data;
    // For Invalid and UnknownType results only the status is compared, since the value fields hold
    // nothing to check.
    if (c.status != RegistryData::Valid) continue;
    EXPECT_EQ(data.value.type, c.regType) << c.type << " " << c.data;
    EXPECT_EQ(data.value.data, c.bytes) << c.type << " " << c.data;
  }
}

TEST(RegistryData, BinaryDataOverTheLimitFailsInsteadOfBeingCut) {
  std::string pairs;
  // Each "ab " adds one byte, so this text encodes to exactly kMaxBinaryBytes bytes. The trailing
  // "cd" below asks for one byte more, and the whole encoding fails.
  for (std::size_t i = 0; i < kMaxBinaryBytes; ++i) pairs += "ab ";
  EXPECT_EQ(EncodeRegistryData("BINARY", pairs).value.data.size(), kMaxBinaryBytes);
  EXPECT_EQ(EncodeRegistryData("BINARY", pairs + "cd").status, RegistryData::Invalid);
}

// Software exists beforehand, so the line creates only Software\A and Software\A\B. The record
// lists both, the outer key first, and <InstallDir> expands to C:\App. One written value gives the
// 100 ms pause.
TEST_F(RegistryValuesActionTest, WritesTheValueAndRecordsCreatedKeysOutermostFirst) {
  p.registry.MakeKey(kUser, "Software");
  WriteAll({"HKEY_CURRENT_USER*?Software\\A\\B*?Name*?REG_SZ*?<InstallDir>\\x*?Yes*?Yes"});
  EXPECT_EQ(AsString(*Value(kUser, "Software\\A\\B", "Name")), "C:\\App\\x");
  EXPECT_EQ(Entries("RegistryKeys"),
            (std::vector<std::string>{"HKEY_CURRENT_USER*?Software\\A", "HKEY_CURRENT_USER*?Software\\A\\B"}));
  EXPECT_EQ(Entries("RegistryValues"), std::vector<std::string>{"HKEY_CURRENT_USER*?Software\\A\\B*?Name"});
  EXPECT_EQ(p.pump.slept, 100u);
  EXPECT_TRUE(p.dialogs.shown.empty());
}

// The four roots by their names: where a [Registry] line writes, where a
// [Variables] line reads, and the name the record keeps. Each root holds a
// value of its own under the same key, so that a name taken for another
// root shows.
TEST_F(RegistryValuesActionTest, TheFourRootsByName) {
  const struct {
    const char* name;
    RegistryRoot root;
  } roots[] = {{"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},
               {"HKEY_CURRENT_USER", RegistryRoot::CurrentUser},
               {"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine},
               {"HKEY_USERS", RegistryRoot::Users}};
  // For each root, the line must write under that root only, and the record must keep the root
  // name as written.
  for (const auto& r : roots) {
    SCOPED_TRACE(r.name);
    // The registry and the record are emptied for each root, so entries from the previous root
    // cannot satisfy this root's expectations.
    p.registry.Clear();
    p.files.DeleteFile(test::kRecordPath);
    // Every root gets an Owner value holding its own name. If the variable read below used the
    // wrong root, it would return that root's name instead.
    for (const auto& other : roots) p.registry.Set(other.root, "Shared\\Key", "Owner", other.name);
    WriteAll({std::string(r.name) + "*?Written\\Key*?N*?STRING*?t*?Yes*?Yes"});
    for (const auto& other : roots)
      EXPECT_EQ(Value(other.root, "Written\\Key", "N").has_value(), other.root == r.root) << other.name;
    EXPECT_EQ(Entries("RegistryKeys"),
              (std::vector<std::string>{std::string(r.name) + "*?Written", std::string(r.name) + "*?Written\\Key"}));
    EXPECT_EQ(Entries("RegistryValues"), std::vector<std::string>{std::string(r.name) + "*?Written\\Key*?N"});
    std::vector<std::string> variables;
    // A [Variables] line reading Owner from the same root. The expected entry pairs the variable
    // name with the value read, which is the root's own name.
    DefineVariable(services, macros, std::string("Owner*?") + r.name + "*?Shared\\Key*?Owner*?STRING*?none", variables);
    EXPECT_EQ(variables, std::vector<std::string>{std::string("Owner?") + r.name});
  }
}

// $10 is hex, giving DWORD 16. Root names are matched exactly, so HKLM and lower-case text fall
// back to the current user while the record keeps the text as written.
TEST_F(RegistryValuesActionTest, RootsTypesAndFlags) {
  struct Case {
    const char* line;
    RegistryRoot root;
    const char* key;
    const char* name;
    std::optional<RegistryValue> value;
    std::vector<std::string> keys, values;
  } cases[] = {
      {"HKEY_LOCAL_MACHINE*?Software\\M*?N*?DWORD*?$10*?Yes*?Yes", kMachine, "Software\\M", "N", DwordValue(16),
       {"HKEY_LOCAL_MACHINE*?Software\\M"}, {"HKEY_LOCAL_MACHINE*?Software\\M*?N"}},
      // Any other root text is the current user's, and is recorded as written.
      {"HKLM*?Software\\H*?N*?STRING*?t*?Yes*?Yes", kUser, "Software\\H", "N", StringValue("t"),
       {"HKLM*?Software\\H"}, {"HKLM*?Software\\H*?N"}},
      {"hkey_local_machine*?Software\\L*?N*?STRING*?t*?Yes*?Yes", kUser, "Software\\L", "N", StringValue("t"),
       {"hkey_local_machine*?Software\\L"}, {"hkey_local_machine*?Software\\L*?N"}},
      // The empty name is the default value.
      {"HKEY_CLASSES_ROOT*?.qz*?*?REG_SZ*?qzfile*?Yes*?Yes", RegistryRoot::ClassesRoot, ".qz", "",
       StringValue("qzfile"), {"HKEY_CLASSES_ROOT*?.qz"}, {"HKEY_CLASSES_ROOT*?.qz*?"}},
      {"HKEY_CURRENT_USER*?Software\\E*?P*?REG_EXPAND_SZ*?%TEMP%\\a*?Yes*?Yes", kUser, "Software\\E", "P",
       StringValue("%TEMP%\\a", reg_type::kExpandString), {"HKEY_CURRENT_USER*?Software\\E"},
       {"HKEY_CURRENT_USER*?Software\\E*?P"}},
      {"HKEY_CURRENT_USER*?Software\\Bin*?B*?REG_BINARY*?01 02*?Yes*?Yes", kUser, "Software\\Bin", "B",
       RegistryValue{reg_type::kBinary, "\x01\x02"}, {"HKEY_CURRENT_USER*?Software\\Bin"},
       {"HKEY_CURRENT_USER*?Software\\Bin*?B"}},
      // Uninstall flag other than "Yes": nothing recorded.
      {"HKEY_CURRENT_USER*?Software\\K*?N*?STRING*?t*?Yes*?yes", kUser, "Software\\K", "N", StringValue("t"), {}, {}},
      // An unknown type writes nothing, yet the value is recorded.
      {"HKEY_CURRENT_USER*?Software\\U*?N*?REG_QWORD*?1*?Yes*?Yes", kUser, "Software\\U", "N", std::nullopt,
       {"HKEY_CURRENT_USER*?Software\\U"}, {"HKEY_CURRENT_USER*?Software\\U*?N"}},
      // A key path ending in "\" is the key itself, however many there are.
      {"HKEY_CURRENT_USER*?Software\\T\\*?N*?STRING*?t*?Yes*?Yes", kUser, "Software\\T", "N", StringValue("t"),
       {"HKEY_CURRENT_USER*?Software\\T"}, {"HKEY_CURRENT_USER*?Software\\T*?N"}},
      {"HKEY_CURRENT_USER*?Software\\T3\\\\\\*?N*?STRING*?t*?Yes*?Yes", kUser, "Software\\T3", "N", StringValue("t"),
       {"HKEY_CURRENT_USER*?Software\\T3"}, {"HKEY_CURRENT_USER*?Software\\T3*?N"}},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty registry and record, with Software already present under both
    // roots. Only the keys below Software count as newly created.
    p.registry.Clear();
    p.registry.MakeKey(kUser, "Software");
    p.registry.MakeKey(kMachine, "Software");
    p.files.DeleteFile(test::kRecordPath);
    WriteAll({c.line});
    EXPECT_EQ(Value(c.root, c.key, c.name).has_value(), c.value.has_value()) << c.line;
    // The contents are compared only when both sides hold a value, which keeps a missing value
    // from being dereferenced. A presence mismatch has already failed the line above.
    if (c.value && Value(c.root, c.key, c.name)) {
      EXPECT_EQ(Value(c.root, c.key, c.name)->type, c.value->type) << c.line;
      EXPECT_EQ(Value(c.root, c.key, c.name)->data, c.value->data) << c.line;
    }
    EXPECT_EQ(Entries("RegistryKeys"), c.keys) << c.line;
    EXPECT_EQ(Entries("RegistryValues"), c.values) << c.line;
    EXPECT_TRUE(p.dialogs.shown.empty()) << c.line;
  }
}

TEST_F(RegistryValuesActionTest, ShortAndLongLinesAreIgnored) {
  // Six fields, seven with an empty last one, or eight fields: each line is passed over without
  // creating a key or pausing.
  WriteAll({"HKEY_CURRENT_USER*?Software\\S*?N*?STRING*?t*?Yes", "HKEY_CURRENT_USER*?Software\\S*?N*?STRING*?t*?Yes*?",
            "HKEY_CURRENT_USER*?Software\\S*?N*?STRING*?t*?Yes*?Yes*?x"});
  EXPECT_FALSE(p.registry.Has(kUser, "Software\\S"));
  EXPECT_EQ(p.pump.slept, 0u);
}

TEST_F(RegistryValuesActionTest, AnExistingValueIsKeptUnlessTheLineMayOverwrite) {
  p.registry.Set(kUser, "Software\\V", "N", "old");
  // The line names the value "n" and the existing value is "N". Value names compare without letter
  // case, so the existing value is found, and with the overwrite flag "No" it keeps its old text
  // and nothing is recorded.
  WriteAll({"HKEY_CURRENT_USER*?Software\\V*?n*?STRING*?new*?No*?Yes"});
  EXPECT_EQ(AsString(*Value(kUser, "Software\\V", "N")), "old");
  EXPECT_TRUE(Entries("RegistryValues").empty());
  EXPECT_EQ(p.pump.slept, 0u) << "a kept value has no pause";

  // The same line with the overwrite flag "Yes" replaces the value and records the name as the
  // line wrote it.
  WriteRegistryLine(*run, "HKEY_CURRENT_USER*?Software\\V*?n*?STRING*?new*?Yes*?Yes");
  EXPECT_EQ(AsString(*Value(kUser, "Software\\V", "N")), "new");
  EXPECT_EQ(Entries("RegistryValues"), std::vector<std::string>{"HKEY_CURRENT_USER*?Software\\V*?n"});
}

TEST_F(RegistryValuesActionTest, AKeyThatALineKeepsIsNotRecordedForRemoval) {
  p.registry.MakeKey(kUser, "Software");
  // The first line creates Software\A and Software\A\B. The second line names Software\a with
  // uninstall flag "No", which takes Software\A out of the RegistryKeys record.
  WriteAll({"HKEY_CURRENT_USER*?Software\\A\\B*?One*?STRING*?1*?Yes*?Yes",
            "HKEY_CURRENT_USER*?software\\a*?Two*?STRING*?2*?Yes*?No"});
  // Software\A is named by the second line, which keeps its value (and in
  // other letter case); Software\A\B is not.
  EXPECT_EQ(Entries("RegistryKeys"), std::vector<std::string>{"HKEY_CURRENT_USER*?Software\\A\\B"});
  EXPECT_EQ(Entries("RegistryValues"), std::vector<std::string>{"HKEY_CURRENT_USER*?Software\\A\\B*?One"});

  // A keeping line whose uninstall field is not "No" keeps as well; expansion counts.
  p.registry.Clear();
  p.registry.MakeKey(kUser, "Software");
  p.files.DeleteFile(test::kRecordPath);
  // The second line's uninstall field is "N", neither "Yes" nor "No". Its key, after <AppName>
  // expands, is Software\Demo, which is still kept out of the record.
  WriteAll({"HKEY_CURRENT_USER*?Software\\Demo\\X*?One*?STRING*?1*?Yes*?Yes",
            "HKEY_CURRENT_USER*?Software\\<AppName>*?Two*?STRING*?2*?Yes*?N"});
  EXPECT_EQ(Entries("RegistryKeys"), std::vector<std::string>{"HKEY_CURRENT_USER*?Software\\Demo\\X"});
}

TEST_F(RegistryValuesActionTest, FailuresShowTheirMessageAndSetInstallErrors) {
  p.registry.MakeKey(kMachine, "Software");
  p.registry.MakeKey(kUser, "Software");
  // Software\Locked does not exist yet, so the line fails while creating it. The message names
  // Locked, the first key that could not be made, not the full key path.
  p.registry.DenyWrites(kMachine, "Software\\Locked");
  // Lines({}) opens a configuration whose [Registry] section has no lines, so the run exists
  // before WriteRegistryLine is called directly.
  Lines({});
  WriteRegistryLine(*run, "HKEY_LOCAL_MACHINE*?Software\\Locked\\Inner*?N*?STRING*?t*?Yes*?Yes");
  EXPECT_EQ(Shown(), std::vector<std::string>{
                         "Error creating registry key:\r\nHKEY_LOCAL_MACHINE\\Software\\Locked\r\n\r\nAccess is denied."});
  EXPECT_TRUE(state.InstallErrors);
  EXPECT_TRUE(Entries("RegistryKeys").empty());
  EXPECT_EQ(p.pump.slept, 0u);

  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"HKEY_CURRENT_USER*?Software\\F*?N*?DWORD*?abc*?Yes*?Yes",
       "Error creating registry value:\r\nHKEY_CURRENT_USER\\Software\\F\\: N\r\n\r\nAccess is denied."},
      {"HKEY_CURRENT_USER*?Software\\F*?*?BINARY*?0G*?Yes*?Yes",
       "Error creating registry value:\r\nHKEY_CURRENT_USER\\Software\\F\\: \r\n\r\nAccess is denied."},
      {"HKEY_LOCAL_MACHINE*?Software\\Locked*?N*?STRING*?t*?Yes*?Yes",
       "Error creating registry value:\r\nHKEY_LOCAL_MACHINE\\Software\\Locked\\: N\r\n\r\nAccess is denied."},
  };
  // From here on Software\Locked exists, so the third case fails at writing the value, not at
  // creating the key.
  p.registry.MakeKey(kMachine, "Software\\Locked");
  for (const Case& c : cases) {
    // Reset runs before each case so that each case's single message and error flag are checked
    // alone.
    Reset();
    WriteRegistryLine(*run, c.line);
    EXPECT_EQ(Shown(), std::vector<std::string>{c.message}) << c.line;
    EXPECT_TRUE(state.InstallErrors) << c.line;
    EXPECT_EQ(p.pump.slept, 0u) << c.line;
  }
  ExpectFailureBoxes();
  EXPECT_TRUE(Entries("RegistryValues").empty());
  // The first case created Software\F before its data failed, and that key stays recorded.
  EXPECT_EQ(Entries("RegistryKeys"), std::vector<std::string>{"HKEY_CURRENT_USER*?Software\\F"})
      << "keys made before a failed value stay recorded";
}

TEST_F(RegistryValuesActionTest, WritesLandInTheProgramsOwnViewOn64BitWindows) {
  // With two views, a write to HKEY_LOCAL_MACHINE lands in the program's own view and leaves the
  // Wide64 view empty.
  p.registry.sixtyFourBit = true;
  WriteAll({"HKEY_LOCAL_MACHINE*?SOFTWARE\\Demo*?N*?STRING*?t*?Yes*?Yes"});
  EXPECT_TRUE(p.registry.Get(kMachine, "SOFTWARE\\Demo", "N", RegistryView::Own));
  EXPECT_FALSE(p.registry.Has(kMachine, "SOFTWARE\\Demo", RegistryView::Wide64));
}

}  // namespace
}  // namespace qz
