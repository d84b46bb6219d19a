#pragma once
// How the profile functions read and write INI files, for every shape of
// file the program can meet, as one table that runs against the in-memory
// profile (natively, with the Windows answers) and the real functions
// (under Wine, with Wine's answers where Wine departs). The builder refuses
// or rewrites the shapes on which the two differ, so that a package reads
// alike on both; the table keeps the double and our knowledge of Wine from
// drifting.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "contract/Side.h"
#include "package/IniFile.h"
#include "platform/Profile.h"

namespace qz::contract {

// Where the runner keeps the files of the cases.
class ProfileFiles {
 public:
  virtual ~ProfileFiles() = default;
  virtual void Put(const std::string& path, const std::string& bytes) = 0;
  virtual std::optional<std::string> Get(const std::string& path) = 0;
};

struct ProfileReadCase {
  const char* what;
  std::string file;  // the whole file; empty with `missing`
  const char* section;
  const char* key;  // nullptr: the key list of the section, names joined by "|"
  std::optional<std::string> windows;  // nullopt: the key is not found (default)
  bool wineDeparts = false;
  std::optional<std::string> wine = std::nullopt;
  bool missing = false;
};

// Read with the program's buffers: 2048 bytes for a value, 16384 for a list.
inline std::optional<std::string> ReadAnswer(IProfile& profile, const std::string& path, const ProfileReadCase& c) {
  if (c.key) return profile.ReadString(path, c.section, c.key, 2048);
  std::string joined;
  for (const std::string& name : profile.ReadKeys(path, c.section, 16384)) joined += (joined.empty() ? "" : "|") + name;
  return joined;
}

inline const std::vector<ProfileReadCase>& ProfileReadCases() {
  static const std::vector<ProfileReadCase> cases = {
      // Finding a section
      {"only the first section of a name is searched", "[S]\r\n[S]\r\nK=V\r\n", "S", "K", std::nullopt},
      {"a repeated section: the first block's keys", "[S]\r\nK=1\r\n[T]\r\nL=2\r\n[s]\r\nK=3\r\nM=4\r\n", "S", "K", "1"},
      {"a repeated section: a key of the second block", "[S]\r\nK=1\r\n[T]\r\nL=2\r\n[s]\r\nK=3\r\nM=4\r\n", "S", "M",
       std::nullopt},
      {"a repeated section: the list of the first block", "[S]\r\nK=1\r\n[T]\r\nL=2\r\n[s]\r\nK=3\r\nM=4\r\n", "S",
       nullptr, "K"},
      {"a header without \"]\"", "[S   \r\nK=V\r\n", "S", "K", "V", true, std::nullopt},
      {"no \"[\"", "S]\r\nK=V\r\n", "S", "K", std::nullopt},
      {"text after \"]\" is ignored", "[S]K=V\r\n", "S", "K", std::nullopt},
      {"a name ends at the first \"]\"", "[a]b]\r\nK=V\r\n", "a", "K", "V", true, std::nullopt},
      {"not at the last \"]\"", "[a]b]\r\nK=V\r\n", "a]b", "K", std::nullopt, true, "V"},
      {"a second \"[\" is part of the name", "[[S]\r\nK=V\r\n", "[S", "K", "V"},
      {"blank lines before the first header", " \t\r\n\r\n[S]\r\nK=V\r\n", "S", "K", "V"},
      {"blanks inside the brackets", "[ x ]\r\nK=1\r\n[\ty\t]\r\nK=2\r\n[\vz\v]\r\nK=3\r\n", "y", "K", "2"},
      {"vertical tabs inside the brackets", "[ x ]\r\nK=1\r\n[\ty\t]\r\nK=2\r\n[\vz\v]\r\nK=3\r\n", "z", "K", "3"},
      {"a semicolon inside the brackets", "[;S]\r\nK=V\r\n", ";S", "K", "V"},
      {"names without regard to case", "[sEcTiOn]\r\nkEy=V\r\n", "SECTION", "key", "V"},
      // Windows folds the code page's accented letters too; Wine 8 only A-Z.
      {"accented section names without regard to case", "[S\xE4]\r\nK=V\r\n", "S\xC4", "K", "V", true,
       std::nullopt},
      {"accented key names without regard to case", "[S]\r\nK\xE4=V\r\n", "S", "K\xC4", "V", true, std::nullopt},
      {"lines above the first header belong to no section", "K=V\r\n[S]\r\nL=W\r\n", "S", nullptr, "L"},
      {"lines ending in LF alone", "[S]\nK=V\nL=W", "S", nullptr, "K|L"},
      {"lines ending in LF alone: a value", "[S]\nK=V\nL=W", "S", "L", "W"},
      {"a missing section has no keys", "[S]\r\nK=V\r\n", "T", nullptr, ""},
      {"a missing file", "", "S", "K", std::nullopt, false, std::nullopt, true},
      {"a missing file has no keys", "", "S", nullptr, "", false, std::nullopt, true},
      // Lists
      {"a repeated key is listed each time", "[S]\r\nK=1\r\nL=2\r\nk=3\r\n", "S", nullptr, "K|L|k"},
      {"comment lines are not listed", "[S]\r\n;K=V\r\nL=W\r\n  ;M=X\r\n", "S", nullptr, "L"},
      // Keys and values
      {"the first of equal keys wins", "[S]\r\nK=one\r\nK=two\r\n", "S", "K", "one"},
      {"blanks around the key", "[S]\r\n \tK\v =V\r\n", "S", "K", "V"},
      {"spaces around the value", "[S]\r\nK= V \r\n", "S", "K", "V"},
      {"tabs around the value", "[S]\r\nK=\tV\t\r\n", "S", "K", "V"},
      {"vertical tabs around the value", "[S]\r\nK=\vV\v\r\n", "S", "K", "V"},
      {"the first \"=\" separates", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
      {"an empty value is empty, not the default", "[S]\r\nK=\r\n", "S", "K", ""},
      {"an empty key", "[S]\r\n=V\r\n", "S", "", "V"},
      {"quotes around the value go", "[S]\r\nK=  \"   V   \"  \r\n", "S", "K", "   V   "},
      {"single quotes too", "[S]\r\nK=  '   V   '  \r\n", "S", "K", "   V   "},
      {"only the outer pair", "[S]\r\nK='\"V\"'\r\n", "S", "K", "\"V\""},
      {"quotes that differ stay", "[S]\r\nK=\"   V   '\r\n", "S", "K", "\"   V   '"},
      {"a lone quote stays", "[S]\r\nK=\"V\r\n", "S", "K", "\"V"},
      {"an empty pair of quotes", "[S]\r\nK=\"\"\r\n", "S", "K", ""},
      {"a value longer than the buffer is cut", "[S]\r\nK=" + std::string(3000, 'x') + "\r\n", "S", "K",
       std::string(2047, 'x')},
      {"non-ASCII bytes come back unchanged", "[S]\r\nK=\xC3\xA9\xE9\r\n", "S", "K", "\xC3\xA9\xE9"},
      // Comments
      {"a comment line is no key", "[S]\r\n;K=V\r\n", "S", "K", std::nullopt},
      {"a comment line cannot be read by its text", "[S]\r\n;K=V\r\n", "S", ";K", std::nullopt, true, "V"},
      {"blanks before the semicolon", "[S]\r\n \t;K=V\r\n", "S", ";K", std::nullopt, true, "V"},
      {"a semicolon inside a value", "[S]\r\nK=a ;b\r\n", "S", "K", "a ;b"},
      {"a value starting with a semicolon", "[S]\r\nK=;x\r\n", "S", "K", ";x"},
      {"\"#\" starts no comment", "[S]\r\n#K=V\r\n", "S", "#K", "V"},
      {"a semicolon inside a key", "[S]\r\na ;b=V\r\n", "S", "a ;b", "V"},
      // Byte-order marks
      {"a UTF-8 byte-order mark hides the first section", "\xEF\xBB\xBF[S]\r\nK=V\r\n[T]\r\nL=W\r\n", "S", "K",
       std::nullopt, true, "V"},
      {"a UTF-8 byte-order mark: later sections", "\xEF\xBB\xBF[S]\r\nK=V\r\n[T]\r\nL=W\r\n", "T", "L", "W"},
      // Not established on Windows, so the builder refuses these shapes; the
      // double reads them as Wine does.
      {"a line without \"=\" is not listed", "[S]\r\nLonely\r\nK=W\r\n", "S", nullptr, "K"},
      {"a line with an empty key is not listed (Wine ends the list there)", "[S]\r\n=V\r\nK=W\r\n", "S", nullptr,
       "K", true, ""},
      {"a line without \"=\" is no key", "[S]\r\nLonely\r\nK=W\r\n", "S", "Lonely", std::nullopt},
  };
  return cases;
}

inline void ProfileReadsAsWindows(IProfile& profile, ProfileFiles& files, const std::string& folder,
                                  Side side) {
  int n = 0;
  for (const ProfileReadCase& c : ProfileReadCases()) {
    const std::string path = folder + "\\case" + std::to_string(n++) + ".ini";
    if (!c.missing) files.Put(path, c.file);
    const std::optional<std::string> expected = side == Side::Wine && c.wineDeparts ? c.wine : c.windows;
    EXPECT_EQ(ReadAnswer(profile, path, c), expected) << c.what;
  }
}

// A whole section read in one call gives what listing its keys and reading
// each gives, on every file of the table: the keys of the list cases as
// Windows lists them (where Wine's own list ends early at an empty key,
// the section read still has every key), each with its value as a key read
// gives it (blanks and one pair of quotes gone, a repeated key's first
// value, cut to the buffer), and the value cases' keys with their values.
inline void SectionEntriesReadAsEachKey(IProfile& profile, ProfileFiles& files, const std::string& folder,
                                        Side side) {
  int n = 0;
  for (const ProfileReadCase& c : ProfileReadCases()) {
    SCOPED_TRACE(c.what);
    const std::string path = folder + "\\entries" + std::to_string(n++) + ".ini";
    if (!c.missing) files.Put(path, c.file);
    const std::vector<ProfileEntry> entries = profile.ReadEntries(path, c.section, 2048, 64u << 20);
    for (const ProfileEntry& entry : entries)
      EXPECT_EQ(profile.ReadString(path, c.section, entry.key, 2048), entry.value) << "key " << entry.key;
    if (!c.key) {
      std::string joined;
      for (const ProfileEntry& entry : entries) joined += (joined.empty() ? "" : "|") + entry.key;
      EXPECT_EQ(joined, c.windows);
      continue;
    }
    const std::optional<std::string> expected = side == Side::Wine && c.wineDeparts ? c.wine : c.windows;
    const std::string key(c.key);
    // A listed key: not empty, not a comment, spelt as in the file.
    const bool listed = !key.empty() && key[0] != ';' && c.file.find(key + "=") != std::string::npos;
    if (!expected || !listed) continue;
    bool found = false;
    for (const ProfileEntry& entry : entries) found = found || (entry.key == key && entry.value == *expected);
    EXPECT_TRUE(found) << "key " << key << " with its value";
  }
}

// What the program writes (the uninstall record) and reads back.
inline void ProfileWritesAsWindows(IProfile& profile, ProfileFiles& files, const std::string& folder) {
  const std::string path = folder + "\\record.ini";
  EXPECT_TRUE(profile.WriteString(path, "S", "K", "V"));
  EXPECT_EQ(files.Get(path), "[S]\r\nK=V\r\n") << "a new file";
  EXPECT_TRUE(profile.WriteString(path, "S", "L", "W"));
  EXPECT_EQ(files.Get(path), "[S]\r\nK=V\r\nL=W\r\n") << "a new key after the section's last key";
  EXPECT_TRUE(profile.WriteString(path, "s", "k", "Z"));
  EXPECT_EQ(files.Get(path), "[S]\r\nK=Z\r\nL=W\r\n") << "replaced in place, the names keep their spelling";
  EXPECT_TRUE(profile.WriteString(path, "T", "M", "X y"));
  EXPECT_TRUE(profile.WriteString(path, "S", "N", "after"));
  EXPECT_EQ(profile.ReadString(path, "T", "M", 2048), "X y");
  EXPECT_EQ(profile.ReadString(path, "S", "K", 2048), "Z");
  std::vector<std::string> keys = profile.ReadKeys(path, "S", 16384);
  EXPECT_EQ(keys, (std::vector<std::string>{"K", "L", "N"}));
  EXPECT_FALSE(profile.WriteString(folder + "\\no-such-folder\\record.ini", "S", "K", "V"));
  EXPECT_EQ(profile.LastError(), 3u) << "the system's code: ERROR_PATH_NOT_FOUND";
}

// Writing a section whole, as the install run adds its files and folders
// to the record: its lines are replaced, the other sections stay, and a
// missing section is made.
inline void SectionsWrittenWhole(IProfile& profile, ProfileFiles& files, const std::string& folder) {
  const std::string path = folder + "\\sections.ini";
  files.Put(path, "[A]\r\nX=1\r\n[S]\r\nK=V\r\nL=W\r\n[T]\r\nM=Y\r\n");
  EXPECT_TRUE(profile.WriteSection(path, "s", {{"0", "a"}, {"1", "\" b \""}, {"2", "C:\\x y\\z.txt"}}));
  EXPECT_EQ(profile.ReadKeys(path, "S", 16384), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(profile.ReadString(path, "S", "1", 2048), " b ");
  EXPECT_EQ(profile.ReadString(path, "S", "2", 2048), "C:\\x y\\z.txt");
  EXPECT_EQ(profile.ReadString(path, "S", "K", 2048), std::nullopt) << "the old lines are gone";
  EXPECT_EQ(profile.ReadString(path, "A", "X", 2048), "1");
  EXPECT_EQ(profile.ReadString(path, "T", "M", 2048), "Y");
  EXPECT_TRUE(profile.WriteSection(path, "New", {{"0", "n"}}));
  EXPECT_EQ(profile.ReadString(path, "New", "0", 2048), "n");
  EXPECT_EQ(profile.ReadString(path, "T", "M", 2048), "Y");
  EXPECT_FALSE(profile.WriteSection(folder + "\\no-such-folder\\sections.ini", "S", {{"0", "a"}}));
}

// Deleting a key as the uninstaller undoes an INI value: the key's line
// goes, other keys and the section's header stay (also when it is empty).
inline void ProfileDeletesAsWindows(IProfile& profile, ProfileFiles& files, const std::string& folder) {
  const std::string path = folder + "\\delete.ini";
  files.Put(path, "[S]\r\nK=V\r\nL=W\r\n[T]\r\nK=X\r\n");
  EXPECT_TRUE(profile.DeleteKey(path, "s", "k"));
  EXPECT_EQ(files.Get(path), "[S]\r\nL=W\r\n[T]\r\nK=X\r\n");
  EXPECT_TRUE(profile.DeleteKey(path, "S", "L"));
  EXPECT_EQ(files.Get(path), "[S]\r\n[T]\r\nK=X\r\n");
  EXPECT_EQ(profile.ReadString(path, "T", "K", 2048), "X");
}

// Letting go of a file read before writes nothing, and the reads after it
// answer as before; letting go of a missing file makes none.
inline void ReleaseWritesNothing(IProfile& profile, ProfileFiles& files, const std::string& folder) {
  const std::string path = folder + "\\released.ini";
  const std::string text = "[S]\r\nK=V\r\n[T]\r\n0=a\r\n1=b\r\n";
  files.Put(path, text);
  EXPECT_EQ(profile.ReadString(path, "S", "K", 2048), "V");
  profile.Release(path);
  EXPECT_EQ(files.Get(path), text);
  EXPECT_EQ(profile.ReadEntries(path, "T", 2048, 64u << 20), (std::vector<ProfileEntry>{{"0", "a"}, {"1", "b"}}));
  EXPECT_EQ(profile.ReadString(path, "S", "K", 2048), "V");
  profile.Release(path);
  profile.Release(path);
  EXPECT_EQ(files.Get(path), text);
  const std::string missing = folder + "\\never.ini";
  profile.Release(missing);
  EXPECT_EQ(files.Get(missing), std::nullopt);
}

// A section's key list is read whole through IniFile, whatever its length:
// around the first buffer size (where a list that fits exactly and one cut
// right after a name's NUL look alike) and far beyond it.
inline void LongKeyListsReadWhole(IProfile& profile, ProfileFiles& files, const std::string& folder) {
  struct Case {
    std::size_t firstBytes;  // names and their NULs up to here
    bool more;               // one more name after them
  } cases[] = {
      {IniFile::kSectionBuffer - 3, false}, {IniFile::kSectionBuffer - 2, false},
      {IniFile::kSectionBuffer - 1, false}, {IniFile::kSectionBuffer, false},
      {IniFile::kSectionBuffer - 2, true},  {IniFile::kSectionBuffer - 3, true},
      {200000, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firstBytes << (c.more ? " and more" : ""));
    // Names of ten characters and a NUL each, the last one filling up.
    std::vector<std::string> names;
    std::size_t bytes = 0;
    while (bytes + 11 + 11 <= c.firstBytes) {
      names.push_back("K" + std::to_string(1000000000 + names.size()).substr(1));
      bytes += names.back().size() + 1;
    }
    names.push_back(std::string(c.firstBytes - bytes - 1, 'L'));
    if (c.more) names.push_back("Z");
    std::string text = "[S]\r\n";
    for (const std::string& name : names) text += name + "=v\r\n";
    const std::string path = folder + "\\long" + std::to_string(n++) + ".ini";
    files.Put(path, text);
    EXPECT_EQ(IniFile(profile, path).ReadSection("S"), names);
    const std::vector<ProfileEntry> entries = IniFile(profile, path).ReadSectionEntries("S");
    ASSERT_EQ(entries.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(entries[i].key, names[i]);
      EXPECT_EQ(entries[i].value, "v");
    }
  }
}

}  // namespace qz::contract
