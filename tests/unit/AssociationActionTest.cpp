/*
 * Checks CreateAssociation, which takes a "*?"-separated line of extension, program, description,
 * icon file and icon index and writes the extension's keys under HKEY_CLASSES_ROOT. The fixture
 * opens a run and leaves check box 5 shown and checked; Default reads a key's default value back
 * from the test registry. The cases cover the keys written and recorded, icon fields and field
 * counts, replacing an existing association, the check box, and a write that fails.
 */
#include "ActionTestSupport.h"
#include "actions/Associations.h"

namespace qz {
namespace {

constexpr RegistryRoot kClasses = RegistryRoot::ClassesRoot;

class AssociationActionTest : public test::ActionTest {
 protected:
  void SetUp() override {
    Open();
    // As start-up leaves it for a package with associations.
    controls.C(kIdCheckBox5).SetVisible(true);
    controls.C(kIdCheckBox5).SetChecked(true);
  }
  std::string Default(const std::string& key) {
    const std::optional<RegistryValue> value = p.registry.Get(kClasses, key, "");
    // "<missing>" for no value and "<not text>" for a value that is not a string, so a failure
    // prints readably.
    return value ? AsString(*value).value_or("<not text>") : "<missing>";
  }
};

TEST_F(AssociationActionTest, WritesTheFourKeysAndRecordsTwo) {
  // The class name is the extension plus "file"; <InstallDir> expands to C:\App.
  CreateAssociation(*run, "qzd*?<InstallDir>\\My App.exe*?Demo document*?<InstallDir>\\doc.ico*?2");
  EXPECT_EQ(Default(".qzd"), "qzdfile");
  EXPECT_EQ(Default("qzdfile"), "Demo document");
  EXPECT_EQ(Default("qzdfile\\DefaultIcon"), "C:\\App\\doc.ico,2");
  EXPECT_EQ(Default("qzdfile\\shell\\open\\command"), "\"C:\\App\\My App.exe\" \"%1\"");
  // Only .qzd and qzdfile are recorded, not their subkeys.
  EXPECT_EQ(Entries("RegistryKeys"),
            (std::vector<std::string>{"HKEY_CLASSES_ROOT*?.qzd", "HKEY_CLASSES_ROOT*?qzdfile"}));
  // A line written in full adds 100 to the pump's slept counter.
  EXPECT_EQ(p.pump.slept, 100u);
  EXPECT_TRUE(p.dialogs.shown.empty());
}

TEST_F(AssociationActionTest, IconFieldsAndFieldCounts) {
  struct Case {
    const char* line;
    const char* icon;  // null: nothing written
  } cases[] = {
      // No icon file: the program's first icon, whatever the index says.
      {"a*?C:\\App\\a.exe*?A*?*?5", "C:\\App\\a.exe,0"},
      // An empty index (the line ends with the separator) and a four-field line count as 0.
      {"b*?C:\\App\\b.exe*?B*?C:\\App\\b.ico*?", "C:\\App\\b.ico,0"},
      {"c*?C:\\App\\c.exe*?C*?C:\\App\\c.ico", "C:\\App\\c.ico,0"},
      {"d*?C:\\App\\d.exe*?D", nullptr},
      {"e*?C:\\App\\e.exe*?E*?C:\\App\\e.ico*?1*?x", nullptr},
  };
  // Each line's extension is its first letter, so no case touches another; three fields or six
  // write nothing at all.
  for (const Case& c : cases) {
    const std::string ext = std::string(1, c.line[0]);
    CreateAssociation(*run, c.line);
    if (c.icon)
      EXPECT_EQ(Default(ext + "file\\DefaultIcon"), c.icon) << c.line;
    else
      EXPECT_FALSE(p.registry.Has(kClasses, "." + ext)) << c.line;
  }
  EXPECT_TRUE(p.dialogs.shown.empty());
}

TEST_F(AssociationActionTest, AnExistingAssociationIsReplaced) {
  p.registry.Set(kClasses, ".txt", "", "txtfile");
  CreateAssociation(*run, "txt*?C:\\App\\ed.exe*?Text*?*?");
  // The class name comes from the extension, so .txt is set to "txtfile" again, and .log's
  // "logfile_old" gives way to "logfile".
  EXPECT_EQ(Default(".txt"), "txtfile");
  p.registry.Set(kClasses, ".log", "", "logfile_old");
  CreateAssociation(*run, "log*?C:\\App\\ed.exe*?Log*?*?");
  EXPECT_EQ(Default(".log"), "logfile");
}

TEST_F(AssociationActionTest, TheAssociationBoxGatesEveryLineOnlyWhenShown) {
  Control& box = controls.C(kIdCheckBox5);
  box.SetVisible(true);
  box.SetChecked(false);
  CreateAssociation(*run, "qzd*?C:\\App\\a.exe*?Demo*?*?0");
  EXPECT_FALSE(p.registry.Has(kClasses, ".qzd"));
  EXPECT_TRUE(Entries("RegistryKeys").empty());
  EXPECT_EQ(p.pump.slept, 0u);

  box.SetChecked(true);
  CreateAssociation(*run, "qzd*?C:\\App\\a.exe*?Demo*?*?0");
  EXPECT_TRUE(p.registry.Has(kClasses, ".qzd"));

  // A hidden box gates nothing, even unchecked.
  box.SetVisible(false);
  box.SetChecked(false);
  CreateAssociation(*run, "qze*?C:\\App\\a.exe*?Demo*?*?0");
  EXPECT_TRUE(p.registry.Has(kClasses, ".qze"));
}

TEST_F(AssociationActionTest, AKeyThatCannotBeWrittenFailsWithMessage20AndRecordsNothing) {
  p.registry.DenyWrites(kClasses, "qzdfile\\DefaultIcon");
  CreateAssociation(*run, "qzd*?C:\\App\\a.exe*?Demo*?*?0");
  // Message 20 with the dotted extension for %s, and each <#> shown as CRLF.
  EXPECT_EQ(Shown(), std::vector<std::string>{"Error creating association for:\r\n.qzd\r\n\r\nAccess is denied."});
  ExpectFailureBoxes();
  EXPECT_TRUE(state.InstallErrors);
  EXPECT_EQ(Default("qzdfile"), "Demo") << "what was written before the failure stays";
  EXPECT_TRUE(Entries("RegistryKeys").empty());
  EXPECT_EQ(p.pump.slept, 0u);
}

}  // namespace
}  // namespace qz
