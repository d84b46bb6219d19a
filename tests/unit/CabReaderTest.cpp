/*
 * Exercises TSTCabReader against the fake files, cabinet library, shell and system services of
 * TestPlatform. Each case serializes a FakeCabinet into the fake file system and calls Extract. It
 * then inspects the written files with their times and attributes, the cabinet passes the fake
 * library recorded, and any ESTCabinet thrown. Cases that need an empty file system or a different
 * setup build their own TestPlatform and reader, because one reader keeps its library context
 * between calls. Hooks assigned on the reader (OnCopyFile, OnCloseFile, OnCopyPartialFile,
 * OnNextCabinet, OnCabinetInfo) let a case steer single entries or the whole pass.
 */
#include <gtest/gtest.h>

#include "doubles/TestPlatform.h"
#include "package/CabReader.h"
#include "platform/OsError.h"

namespace qz {
namespace {

using test::FakeCabinet;
using test::FakeEntry;

class CabReaderTest : public ::testing::Test {
 protected:
  test::TestPlatform p;
  // Declared after p because members are built in declaration order and the reader is constructed
  // from p's services.
  TSTCabReader reader{p.files, p.cabinets, p.shell, p.system};

  // Stores the cabinet's serialized bytes as a plain file, so Extract finds it at that path like
  // any other cabinet.
  void Put(const std::string& path, const FakeCabinet& cabinet) { p.files.AddFile(path, cabinet.Serialize()); }
};

TEST_F(CabReaderTest, ExtractsSubFolderEntriesWithOrWithoutTrailingBackslash) {
  Put("C:\\Cabs\\one.cab", {"", {{"sub\\a.txt", "alpha"}, {"b.txt", "beta"}}});
  // Both spellings of the destination must give the same paths. Each runs on a fresh platform so
  // that files and passes left by the other spelling cannot satisfy the checks.
  for (const char* destination : {"C:\\Dest", "C:\\Dest\\"}) {
    test::TestPlatform fresh;
    fresh.files.AddFile("C:\\Cabs\\one.cab", FakeCabinet{"", {{"sub\\a.txt", "alpha"}, {"b.txt", "beta"}}}.Serialize());
    TSTCabReader r(fresh.files, fresh.cabinets, fresh.shell, fresh.system);
    r.Extract("C:\\Cabs\\one.cab", destination, 0);
    EXPECT_TRUE(fresh.files.DirectoryExists("C:\\Dest\\sub")) << destination;
    EXPECT_EQ(fresh.files.Data("C:\\Dest\\sub\\a.txt"), "alpha") << destination;
    EXPECT_EQ(fresh.files.Data("C:\\Dest\\b.txt"), "beta") << destination;
    EXPECT_EQ(fresh.files.OpenHandles(), 0);
    // A cabinet that names no next cabinet gives exactly one library pass, recorded by file name
    // only.
    EXPECT_EQ(fresh.cabinets.passes, std::vector<std::string>{"one.cab"});
  }
}

TEST_F(CabReaderTest, SlashesSplitEntryNamesLikeBackslashes) {
  // Entry names split on either separator, also when both are mixed in one name, and every folder
  // along the way is created.
  Put("C:\\Cabs\\one.cab", {"", {{"a/b/c.lng", "slashes"}, {"x\\y\\z.lng", "backslashes"}, {"m/n\\o.txt", "both"}}});
  reader.Extract("C:\\Cabs\\one.cab", "C:\\Dest", 0);
  EXPECT_TRUE(p.files.DirectoryExists("C:\\Dest\\a\\b"));
  EXPECT_EQ(p.files.Data("C:\\Dest\\a\\b\\c.lng"), "slashes");
  EXPECT_EQ(p.files.Data("C:\\Dest\\x\\y\\z.lng"), "backslashes");
  EXPECT_EQ(p.files.Data("C:\\Dest\\m\\n\\o.txt"), "both");
  // An entry given no time still gets the same write time as entries stored with 0x5A8C and
  // 0x6000, converted through the fake's own local conversion.
  EXPECT_EQ(p.files.File("C:\\Dest\\a\\b\\c.lng").written, *p.files.LocalDosTimeToFileTime(0x5A8C, 0x6000));
}

TEST_F(CabReaderTest, RelativeCabinetPathIsTakenFromTheCurrentFolder) {
  // A relative cabinet path resolves against the file system's current folder, here C:\Cabs.
  p.files.currentFolder = "C:\\Cabs";
  Put("C:\\Cabs\\one.cab", {"", {{"a.txt", "x"}}});
  reader.Extract("one.cab", "C:\\Dest", 0);
  EXPECT_EQ(p.files.Data("C:\\Dest\\a.txt"), "x");
}

TEST_F(CabReaderTest, OverwritesReadOnlyFileAndLeavesNoOldBytesBehind) {
  // The existing file is read-only, hidden and longer than the new data. Overwriting must get past
  // both attributes and truncate, so only "new" remains and the attributes become exactly the
  // stored 0x20.
  p.files.AddFile("C:\\Dest\\a.txt", "an older and much longer content", file_attr::kReadOnly | file_attr::kHidden);
  Put("C:\\Cabs\\one.cab", {"", {{"a.txt", "new", 0x20}}});
  reader.Extract("C:\\Cabs\\one.cab", "C:\\Dest", 0);
  EXPECT_EQ(p.files.Data("C:\\Dest\\a.txt"), "new");
  EXPECT_EQ(p.files.File("C:\\Dest\\a.txt").attributes, 0x20u);
}

// An overwritten file ends with exactly the stored attributes, whatever
// else it carried, also when the stored ones are what it had among the
// four that are kept.
TEST_F(CabReaderTest, AnOverwrittenFileTakesExactlyTheStoredAttributes) {
  constexpr std::uint32_t kNotContentIndexed = 0x2000;
  // Each case gives the attributes before extraction, the stored ones and the expected result.
  // 0x2000 falls outside the kept bits and is dropped, and a stored 0x22 adds kHidden to a file
  // that had only kArchive.
  const struct {
    std::uint32_t before;
    std::uint16_t stored;
    std::uint32_t after;
  } cases[] = {
      {file_attr::kArchive | kNotContentIndexed, 0x20, file_attr::kArchive},
      {file_attr::kArchive | file_attr::kHidden, 0x20, file_attr::kArchive},
      {file_attr::kArchive, 0x22, file_attr::kArchive | file_attr::kHidden},
      {file_attr::kArchive, 0x20, file_attr::kArchive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    test::TestPlatform fresh;
    fresh.files.AddFile("C:\\Dest\\a.txt", "old", c.before);
    fresh.files.AddFile("C:\\Cabs\\one.cab", FakeCabinet{"", {{"a.txt", "new", c.stored}}}.Serialize());
    TSTCabReader r(fresh.files, fresh.cabinets, fresh.shell, fresh.system);
    r.Extract("C:\\Cabs\\one.cab", "C:\\Dest", 0);
    EXPECT_EQ(fresh.files.Data("C:\\Dest\\a.txt"), "new");
    EXPECT_EQ(fresh.files.File("C:\\Dest\\a.txt").attributes, c.after);
  }
}

TEST_F(CabReaderTest, OptionSkipsReadOnlyFiles) {
  p.files.AddFile("C:\\Dest\\a.txt", "keep", file_attr::kReadOnly);
  Put("C:\\Cabs\\one.cab", {"", {{"a.txt", "new"}, {"b.txt", "b"}}});
  // With croDontOverwriteReadOnlyFiles the read-only file is left untouched, and extraction goes
  // on to b.txt instead of failing.
  reader.Options = croDontOverwriteReadOnlyFiles;
  reader.Extract("C:\\Cabs\\one.cab", "C:\\Dest", 0);
  EXPECT_EQ(p.files.Data("C:\\Dest\\a.txt"), "keep");
  EXPECT_EQ(p.files.Data("C:\\Dest\\b.txt"), "b");
}

TEST_F(CabReaderTest, AppliesStoredLocalTimeAndKeepsOnlyFourAttributeBits) {
  p.files.localOffset = 3600ll * 10000000;  // local time one hour ahead of UTC
  // Of 0x27|0x80|0x40 only the bits of 0x27 survive. Creation and write times both take the stored
  // time through the same local conversion, so the one-hour offset is part of the expected value.
  FakeEntry entry{"a.txt", "x", 0x27 | 0x80 | 0x40, 0x5A8C, 0x6000};
  Put("C:\\Cabs\\one.cab", {"", {entry}});
  reader.Extract("C:\\Cabs\\one.cab", "C:\\Dest", 0);
  const auto& file = p.files.File("C:\\Dest\\a.txt");
  const std::uint64_t expected = *p.files.LocalDosTimeToFileTime(0x5A8C, 0x6000);
  EXPECT_EQ(file.created, expected);
  EXPECT_EQ(file.written, expected);
  EXPECT_EQ(file.attributes, 0x27u);
}

TEST_F(CabReaderTest, RefusesEntryNamesThatLeaveTheDestination) {
  // Each name escapes the destination: rooted, drive-relative or drive-qualified, climbing with ..
  // under either separator, naming a stream, or a UNC share. ok.txt comes first and is extracted
  // before the bad entry.
  const char* names[] = {"\\abs.txt", "/abs.txt", "C:evil.txt", "D:\\evil.txt", "..\\up.txt",
                         "a\\..\\..\\up.txt", "a/../../up.txt", "..", "a.txt:stream", "\\\\server\\share\\x"};
  for (const char* name : names) {
    test::TestPlatform fresh;
    fresh.files.AddFile("C:\\Cabs\\one.cab", FakeCabinet{"", {{"ok.txt", "1"}, {name, "evil"}}}.Serialize());
    TSTCabReader r(fresh.files, fresh.cabinets, fresh.shell, fresh.system);
    // The bad entry must abort the whole Extract with the library's user-abort code and error type
    // 123. Skipping it alone is not enough.
    try {
      r.Extract("C:\\Cabs\\one.cab", "C:\\Dest\\In", 0);
      ADD_FAILURE() << "no failure for " << name;
    } catch (const ESTCabinet& e) {
      EXPECT_EQ(e.ErrorCode(), FDIERROR_USER_ABORT) << name;
      EXPECT_EQ(e.ErrorType(), 123) << name;
    }
    // Only the cabinet and the entry before the bad one exist.
    std::set<std::string> expected = {"c:", "c:\\cabs", "c:\\cabs\\one.cab", "c:\\dest", "c:\\dest\\in",
                                      "c:\\dest\\in\\ok.txt"};
    // PathsBelow gives lower-cased paths. c:\work is removed so the set compares only the
    // cabinet's folders and what extraction wrote, proving nothing landed outside C:\Dest\In and
    // nothing followed the bad entry.
    std::set<std::string> all = fresh.files.PathsBelow("C:");
    all.erase("c:\\work");
    EXPECT_EQ(all, expected) << name;
  }
  // Only whole .. components are refused: dots inside a name, a component that starts with .., and
  // spaces all pass IsSafeEntryName.
  for (const char* name : {"a..b.txt", "..a\\b", "sub\\x..\\y.txt", "a b.txt"}) EXPECT_TRUE(IsSafeEntryName(name)) << name;
}

TEST_F(CabReaderTest, FollowsACabinetSetAndSkipsThePartialFileInTheNextCabinet) {
  // part1.cab names part2.cab as its next cabinet and its big.bin continues into it. part2.cab
  // opens with the continued piece and then c.txt.
  Put("C:\\Cabs\\part1.cab", {"part2.cab", {{"a.txt", "first"}, {"big.bin", "spanning", 0x20, 0x5A8C, 0x6000,
                                                                FakeEntry::ContinuesIntoNext}}});
  Put("C:\\Cabs\\part2.cab", {"", {{"big.bin", "", 0x20, 0x5A8C, 0x6000, FakeEntry::ContinuedFromPrevious},
                                    {"c.txt", "third"}}});
  std::vector<std::string> partials;
  // Records each partial file the library offers, joined with its destination.
  reader.OnCopyPartialFile = [&](TSTCabReader&, const std::string& source, const std::string&, const std::string&,
                                 const std::string& destination, bool&) { partials.push_back(source + "=" + destination); };
  reader.Extract("C:\\Cabs\\part1.cab", "C:\\Dest", 0);
  EXPECT_EQ(p.files.Data("C:\\Dest\\a.txt"), "first");
  EXPECT_EQ(p.files.Data("C:\\Dest\\big.bin"), "spanning");
  EXPECT_EQ(p.files.Data("C:\\Dest\\c.txt"), "third");
  EXPECT_EQ(p.cabinets.passes, (std::vector<std::string>{"part1.cab", "part2.cab"}));
  // Only the continued big.bin reaches the hook, with an empty destination, and big.bin still
  // holds all its data.
  EXPECT_EQ(partials, std::vector<std::string>{"big.bin="});  // closed before the second pass
}

TEST_F(CabReaderTest, SingleCabinetFlagStopsAfterTheFirst) {
  Put("C:\\Cabs\\part1.cab", {"part2.cab", {{"a.txt", "1"}}});
  Put("C:\\Cabs\\part2.cab", {"", {{"b.txt", "2"}}});
  // kExtractSingleCabinet ends after the first pass even though part1.cab names a next cabinet
  // that exists.
  reader.Extract("C:\\Cabs\\part1.cab", "C:\\Dest", kExtractSingleCabinet);
  EXPECT_EQ(p.cabinets.passes, std::vector<std::string>{"part1.cab"});
  EXPECT_FALSE(p.files.FileExists("C:\\Dest\\b.txt"));
}

TEST_F(CabReaderTest, SetEndsAtAMissingNextCabinetUnlessAFileContinuesIntoIt) {
  // A named next cabinet that is absent ends the set quietly when no file spans into it.
  Put("C:\\Cabs\\part1.cab", {"part2.cab", {{"a.txt", "1"}}});
  reader.Extract("C:\\Cabs\\part1.cab", "C:\\Dest", 0);
  EXPECT_EQ(p.cabinets.passes, std::vector<std::string>{"part1.cab"});

  // Here big.bin continues into gone.cab, so the missing cabinet must raise ESTCabinet with its
  // error flag set and the user-abort code.
  Put("C:\\Cabs\\span.cab", {"gone.cab", {{"big.bin", "x", 0x20, 0x5A8C, 0x6000, FakeEntry::ContinuesIntoNext}}});
  try {
    reader.Extract("C:\\Cabs\\span.cab", "C:\\Dest", 0);
    FAIL() << "a file continuing into a missing cabinet must fail";
  } catch (const ESTCabinet& e) {
    EXPECT_TRUE(e.ErrorFlag());
    EXPECT_EQ(e.ErrorCode(), FDIERROR_USER_ABORT);
  }
}

TEST_F(CabReaderTest, ANextCabinetPathMustFitTheLibrarysBuffer) {
  // The library's buffer takes 255 characters and the NUL: a path of 255
  // characters is used, one of 256 is refused, never cut or written past.
  for (const std::size_t length : {std::size_t{255}, std::size_t{256}, std::size_t{300}}) {
    SCOPED_TRACE(length);
    test::TestPlatform fresh;
    // folder is "C:\" plus length-4 f's plus "\", so its size is exactly length; for example, 255
    // gives 251 f's.
    const std::string folder = "C:\\" + std::string(length - 4, 'f') + "\\";
    ASSERT_EQ(folder.size(), length);
    fresh.files.AddFile("C:\\Cabs\\part1.cab",
                        FakeCabinet{"part2.cab", {{"big.bin", "spanning", 0x20, 0x5A8C, 0x6000, FakeEntry::ContinuesIntoNext}}}
                            .Serialize());
    fresh.files.AddFile(folder + "part2.cab",
                        FakeCabinet{"", {{"big.bin", "", 0x20, 0x5A8C, 0x6000, FakeEntry::ContinuedFromPrevious}}}
                            .Serialize());
    TSTCabReader r(fresh.files, fresh.cabinets, fresh.shell, fresh.system);
    // The hook replaces the next cabinet's path with folder. Only the 255 case may go on to pass
    // part2.cab.
    r.OnNextCabinet = [&](TSTCabReader&, const std::string&, const std::string&, std::string& cabPath, int,
                          bool&) { cabPath = folder; };
    if (length <= 255) {
      r.Extract("C:\\Cabs\\part1.cab", "C:\\Dest", 0);
      EXPECT_EQ(fresh.cabinets.passes, (std::vector<std::string>{"part1.cab", "part2.cab"}));
    } else {
      try {
        r.Extract("C:\\Cabs\\part1.cab", "C:\\Dest", 0);
        ADD_FAILURE() << "a path longer than the buffer must fail";
      } catch (const ESTCabinet& e) {
        EXPECT_EQ(e.ErrorCode(), FDIERROR_USER_ABORT);
      }
    }
    // The fake library counts writes past its buffer. None may occur, whether the path fits or is
    // refused.
    EXPECT_EQ(fresh.cabinets.bufferOverruns, 0);
  }
}

TEST_F(CabReaderTest, RunsAnExtractedFileOnlyWithTheExecuteOption) {
  // 0x40 in the stored attributes asks for the file to be run.
  Put("C:\\Cabs\\one.cab", {"", {{"setup2.exe", "run me", 0x20 | 0x40}, {"plain.txt", "x"}}});
  // Without croExecuteOnExtract the flagged file is written but nothing is opened. With the
  // option, only setup2.exe, whose stored attributes carry 0x40, is opened by its full destination
  // path.
  reader.Extract("C:\\Cabs\\one.cab", "C:\\Dest", 0);
  EXPECT_EQ(p.files.Data("C:\\Dest\\setup2.exe"), "run me");
  EXPECT_TRUE(p.shell.opened.empty());
  reader.Options = croExecuteOnExtract;
  reader.Extract("C:\\Cabs\\one.cab", "C:\\Dest", 0);
  EXPECT_EQ(p.shell.opened, std::vector<std::string>{"C:\\Dest\\setup2.exe"});
}

TEST_F(CabReaderTest, CabinetsNamingEachOtherInARingAreEachPassedOnce) {
  // The second names the first in other letters, as the file system finds
  // it: the code page's accented letters fold as A to Z do.
  for (const char* first : {"a.cab", "\xE4.cab"}) {
    SCOPED_TRACE(first);
    test::TestPlatform fresh;
    // The second cabinet names the first in the system's upper case. The reader must see it as
    // already passed and stop, giving exactly two passes instead of circling.
    const std::string upper = fresh.system.UpperCase(first);
    fresh.files.AddFile(std::string("C:\\Cabs\\") + first, FakeCabinet{"b.cab", {{"a.txt", "1"}}}.Serialize());
    fresh.files.AddFile("C:\\Cabs\\b.cab", FakeCabinet{upper, {{"b.txt", "2"}}}.Serialize());
    TSTCabReader r(fresh.files, fresh.cabinets, fresh.shell, fresh.system);
    r.Extract(std::string("C:\\Cabs\\") + first, "C:\\Dest", 0);
    EXPECT_EQ(fresh.cabinets.passes, (std::vector<std::string>{first, "b.cab"}));
  }
}

TEST_F(CabReaderTest, ReusesItsContextAndDestroysItOnce) {
  Put("C:\\Cabs\\one.cab", {"", {{"a.txt", "1"}}});
  reader.Extract("C:\\Cabs\\one.cab", "C:\\Dest", 0);
  reader.Extract("C:\\Cabs\\one.cab", "C:\\Dest2", 0);
  // Two extractions share one library context. Release destroys it once, and a second Release
  // finds nothing left to destroy.
  EXPECT_EQ(p.cabinets.creates, 1);
  reader.Release();
  EXPECT_EQ(p.cabinets.destroys, 1);
  reader.Release();
  EXPECT_EQ(p.cabinets.destroys, 1);
}

TEST_F(CabReaderTest, FailuresRaiseTheirErrors) {
  // A file not in cabinet format gives FDIERROR_NOT_A_CABINET, and what() carries the library's
  // text with the code as four hex digits.
  p.files.AddFile("C:\\Cabs\\junk.cab", "MZ not a cabinet");
  try {
    reader.Extract("C:\\Cabs\\junk.cab", "C:\\Dest", 0);
    FAIL();
  } catch (const ESTCabinet& e) {
    EXPECT_EQ(e.ErrorCode(), FDIERROR_NOT_A_CABINET);
    EXPECT_STREQ(e.what(), "Cabinet file does not have the correct format [0x0002]");
  }
  EXPECT_THROW(reader.Extract("C:\\Cabs\\missing.cab", "C:\\Dest", 0), ESTCabinet);

  // A destination that cannot be created aborts the pass.
  Put("C:\\Cabs\\one.cab", {"", {{"sub\\a.txt", "1"}}});
  // A plain file sits where the sub folder has to be created.
  p.files.AddFile("C:\\Dest\\sub", "a file where the folder should be");
  EXPECT_THROW(reader.Extract("C:\\Cabs\\one.cab", "C:\\Dest", 0), ESTCabinet);

  test::TestPlatform unbound;
  // When the fake library cannot be bound, the failure comes as EOSError rather than ESTCabinet.
  unbound.cabinets.failBinding = true;
  unbound.files.AddFile("C:\\Cabs\\one.cab", FakeCabinet{"", {{"a.txt", "1"}}}.Serialize());
  TSTCabReader r(unbound.files, unbound.cabinets, unbound.shell, unbound.system);
  EXPECT_THROW(r.Extract("C:\\Cabs\\one.cab", "C:\\Dest", 0), EOSError);

  // A failing destroy surfaces from Release as ESTCabinet.
  p.cabinets.failDestroy = true;
  EXPECT_THROW(reader.Release(), ESTCabinet);
}

TEST(ESTCabinetMessage, ComposesTheErrorTexts) {
  // Code 11 with second code 5 gives "FDI aborted [0x000B]." with the given text and [0x0005] on a
  // second line. An unknown 99 falls back to "FDI error [0x0063]". A true fourth argument switches
  // to FCI wording, and a false third argument leaves bare "FDI error". Codes are padded to four
  // hex digits but never cut, so 0x12345 keeps all five.
  EXPECT_EQ(ESTCabinet::BuildMessage(11, 5, true, false, "Access is denied"),
            "FDI aborted [0x000B].\r\nAccess is denied [0x0005].");
  EXPECT_EQ(ESTCabinet::BuildMessage(4, 0, true, false, ""), "Cabinet file is corrupt [0x0004]");
  EXPECT_EQ(ESTCabinet::BuildMessage(99, 0, true, false, ""), "FDI error [0x0063]");
  EXPECT_EQ(ESTCabinet::BuildMessage(3, 0, true, true, ""), "Out of memory in FCI [0x0003]");
  EXPECT_EQ(ESTCabinet::BuildMessage(4, 5, false, false, "x"), "FDI error");
  EXPECT_EQ(ESTCabinet::BuildMessage(0x12345, 0, true, false, ""), "FDI error [0x12345]");
}

TEST_F(CabReaderTest, HooksCanRenameSkipAbortAndExecute) {
  Put("C:\\Cabs\\one.cab", {"", {{"a.txt", "1"}, {"skip.txt", "2"}, {"run.txt", "3"}}});
  // OnCopyFile may send an entry to any full path, or clear the destination to skip the entry
  // entirely.
  reader.OnCopyFile = [](TSTCabReader&, const std::string& source, std::int32_t, std::uint16_t, std::uint16_t,
                         std::uint16_t, int, std::string& destination, bool&) {
    if (source == "a.txt") destination = "C:\\Elsewhere\\renamed.txt";
    if (source == "skip.txt") destination.clear();
  };
  // Setting execute for run.txt alone makes it the only file opened, even with croExecuteOnExtract
  // on.
  reader.OnCloseFile = [](TSTCabReader&, const std::string& source, std::uint16_t, std::uint16_t, std::uint16_t, int,
                          bool& execute, const std::string&, bool&) { execute = source == "run.txt"; };
  reader.Options = croExecuteOnExtract;
  reader.Extract("C:\\Cabs\\one.cab", "C:\\Dest", 0);
  EXPECT_EQ(p.files.Data("C:\\Elsewhere\\renamed.txt"), "1");
  EXPECT_FALSE(p.files.FileExists("C:\\Dest\\skip.txt"));
  EXPECT_EQ(p.shell.opened, std::vector<std::string>{"C:\\Dest\\run.txt"});

  // An abort from OnCabinetInfo stops the pass before any entry, so Dest3 is never created.
  reader.OnCabinetInfo = [](TSTCabReader&, const std::string&, const std::string&, const std::string&, int, int,
                            bool& abort) { abort = true; };
  EXPECT_THROW(reader.Extract("C:\\Cabs\\one.cab", "C:\\Dest3", 0), ESTCabinet);
  EXPECT_FALSE(p.files.Has("C:\\Dest3"));
}

}  // namespace
}  // namespace qz
