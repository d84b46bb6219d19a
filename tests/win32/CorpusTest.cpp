// Every cabinet of the public corpus through the reader: each either
// extracts or fails with ESTCabinet, and nothing lands outside its own
// destination folder.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>

#include "TestSupport.h"
#include "package/CabReader.h"

namespace {

using namespace qzt;

// generated\expected-md5.txt: "# name.cab ..." heads the md5 lines of the
// files that cabinet holds ("<md5>  <name>", "/" between folders).
std::map<std::string, std::map<std::string, std::string>> ReadExpectedMd5(const std::string& path) {
  std::map<std::string, std::map<std::string, std::string>> expected;
  std::string text = ReadBytes(path), cabinet;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("# ", 0) == 0) {
      cabinet = line.substr(2, line.find(' ', 2) - 2);
    } else if (line.size() > 34 && !cabinet.empty()) {
      std::string name = line.substr(34);
      for (char& c : name)
        if (c == '/') c = '\\';
      expected[cabinet][name] = line.substr(0, 32);
    }
  }
  return expected;
}

class CorpusTest : public SandboxTest {};

TEST_F(CorpusTest, EveryCabinetExtractsOrFailsCleanlyInsideItsOwnFolder) {
  if (Config().corpus.empty())
    GTEST_SKIP() << "cabinet corpus not found: pass --corpus=DIR or set QZ_CAB_CORPUS to run the corpus tests";
  std::vector<std::string> cabinets;
  for (const std::string& entry : ListTree(Config().corpus))
    if (entry.size() > 4 && Lower(entry.substr(entry.size() - 4)) == ".cab") cabinets.push_back(entry);
  ASSERT_GE(cabinets.size(), 80u) << "the corpus looks incomplete";
  const auto expectedMd5 = ReadExpectedMd5(CorpusPath("generated\\expected-md5.txt"));
  ASSERT_FALSE(expectedMd5.empty());
  // The generated cabinets that are damaged on purpose.
  const std::set<std::string> mustFail = {"generated\\bad-checksum.cab", "generated\\truncated-in-data.cab"};

  std::set<std::string> folders;
  int extracted = 0, failed = 0;
  for (std::size_t i = 0; i < cabinets.size(); ++i) {
    const std::string& cab = cabinets[i];
    SCOPED_TRACE(cab);
    // Named by number: the sandbox then holds nothing that a hostile entry
    // name could pass for.
    char folder[16];
    std::snprintf(folder, sizeof folder, "c%03u", static_cast<unsigned>(i));
    folders.insert(std::string(folder) + "\\");
    const std::string dest = Path(folder);
    // Printed first, so that a crash or a hang names its cabinet.
    std::printf("  %-55s ", cab.c_str());
    std::fflush(stdout);
    const auto begin = std::chrono::steady_clock::now();
    std::string outcome;
    bool ok = false;
    try {
      qz::TSTCabReader reader(files_, cabinets_, shell_, system_);
      reader.Extract(CorpusPath(cab), dest, 0);
      ok = true;
      outcome = "extracted";
    } catch (const qz::ESTCabinet& e) {
      outcome = std::string("ESTCabinet: ") + e.what();
      for (char& c : outcome)
        if (c == '\r' || c == '\n') c = ' ';
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not an ESTCabinet: " << e.what();
      outcome = "other exception";
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
    std::printf("%5ld ms  %s\n", static_cast<long>(ms), outcome.c_str());
    (ok ? extracted : failed)++;

    // The sandbox holds only destination folders, each only below itself.
    for (const std::string& entry : ListTree(Root())) {
      const std::size_t slash = entry.find('\\');
      EXPECT_TRUE(slash != std::string::npos && folders.count(entry.substr(0, slash + 1)))
          << "written outside a destination folder: " << entry;
    }

    if (cab == "cabextract\\large-files-cab.cab") {
      // LZX with a 2 MB window: one file of 14,689,228 bytes.
      EXPECT_TRUE(ok) << outcome;
      EXPECT_EQ(ReadBytes(dest + "\\large-files.cab").size(), 14689228u);
    }
    const std::string name = cab.substr(cab.find_last_of('\\') + 1);
    if (cab.rfind("generated\\", 0) == 0) {
      if (mustFail.count(cab)) {
        EXPECT_FALSE(ok) << "a damaged cabinet was accepted";
      } else if (auto it = expectedMd5.find(name); it != expectedMd5.end()) {
        EXPECT_TRUE(ok) << outcome;
        std::vector<std::string> names;
        for (const auto& [file, md5] : it->second) {
          names.push_back(file);
          EXPECT_EQ(Md5Hex(ReadBytes(dest + "\\" + file)), md5) << file;
        }
        std::vector<std::string> present;
        for (const std::string& entry : ListTree(dest))
          if (entry.back() != '\\') present.push_back(entry);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(present, names);
      }
    }
    // What each cabinet wrote is no longer needed; the big ones are large.
    if (!HasFailure()) RemoveTree(dest);
    CreateDirectoryA(dest.c_str(), nullptr);
  }
  std::printf("  %d cabinets: %d extracted, %d failed with ESTCabinet\n", extracted + failed, extracted, failed);
  RecordProperty("Extracted", extracted);
  RecordProperty("Failed", failed);
  for (const char* leaked : {"C:\\absolute", "C:\\and", "Z:\\absolute", "Z:\\and"})
    EXPECT_FALSE(FolderExists(leaked) || FileExists(leaked)) << leaked;
}

}  // namespace
