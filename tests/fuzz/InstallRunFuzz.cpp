// The install run over the doubles with a fuzzed setup.ini and an earlier
// installation's record in the installation folder: the payload (two small
// cabinets), the actions, the record merge and the record's way back. The
// run completes or makes its fatal stop, in a bounded number of profile
// calls, leaves no file open, keeps every entry of the earlier record, and
// a run that reports no error leaves its whole record in the installation
// folder.
#include <map>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "RecordLists.h"
#include "doubles/FakeCabinetLibrary.h"
#include "doubles/PackageBytes.h"
#include "doubles/RunHarness.h"
#include "doubles/TestPlatform.h"
#include "install/InstallRun.h"
#include "run/RecordSeal.h"
#include "package/PathText.h"

namespace {

using namespace qz;

constexpr const char* kWork = "C:\\Temp\\QZTMP123";
constexpr const char* kInstallDir = "C:\\Program Files\\Demo";
constexpr const char* kEarlierRecord = "C:\\Program Files\\Demo\\Uninstall.ini";
constexpr const char* kLanguage =
    "[Install]\r\n2=Installing files...\r\n3=Creating shortcuts...\r\n4=Creating registry entries...\r\n"
    "5=Modifying INI files...\r\n6=Creating associations...\r\n10=Finishing setup...\r\n"
    "[Messages]\r\n12=File exists:<#>%s<#>Overwrite?\r\n13=Error creating directory:<#>%s\r\n"
    "14=Error extracting:<#>%s\r\n15=Error creating registry key:<#>%s\r\n18=Error creating registry value:<#>%s\r\n";

// The profile service that gives up on a run that asks it more often than
// its input can account for: a run going on for ever over lines that are
// not there is a finding, not a hang.
class BoundedProfile : public IProfile {
 public:
  BoundedProfile(IProfile& inner, long limit) : inner_(inner), left_(limit) {}
  std::optional<std::string> ReadString(const std::string& file, const std::string& section, const std::string& key,
                                        std::size_t bufferSize) override {
    Count();
    return inner_.ReadString(file, section, key, bufferSize);
  }
  std::vector<std::string> ReadKeys(const std::string& file, const std::string& section,
                                    std::size_t bufferSize) override {
    Count();
    return inner_.ReadKeys(file, section, bufferSize);
  }
  std::vector<ProfileEntry> ReadEntries(const std::string& file, const std::string& section, std::size_t valueSize,
                                        std::size_t listLimit) override {
    Count();
    return inner_.ReadEntries(file, section, valueSize, listLimit);
  }
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) override {
    Count();
    return inner_.WriteString(file, section, key, value);
  }
  bool WriteSection(const std::string& file, const std::string& section,
                    const std::vector<ProfileEntry>& entries) override {
    Count();
    return inner_.WriteSection(file, section, entries);
  }
  bool DeleteKey(const std::string& file, const std::string& section, const std::string& key) override {
    Count();
    return inner_.DeleteKey(file, section, key);
  }
  void Release(const std::string& file) override {
    Count();
    inner_.Release(file);
  }
  std::uint32_t LastError() override { return inner_.LastError(); }

 private:
  void Count() { QZ_FUZZ_CHECK(--left_ >= 0); }
  IProfile& inner_;
  long left_;
};

long Lines(const std::string& text) {
  long lines = 1;
  for (const char c : text) lines += c == '\n';
  return lines;
}

// The run harness of the unit tests with this target's language, the fuzzed
// setup.ini and two small payload cabinets, its profile calls bounded.
class Harness : public test::RunHarness {
 public:
  Harness(const std::string& setupIni, const std::string& earlierRecord)
      : RunHarness([budget = 64 * (Lines(setupIni) + Lines(earlierRecord)) + 4096](IProfile& inner) {
          return std::unique_ptr<IProfile>(std::make_unique<BoundedProfile>(inner, budget));
        }) {
    p.files.AddFolder("C:\\Program Files");
    p.files.AddFile(JoinPath({kWork, "English.lng"}), kLanguage);
    p.files.AddFile(JoinPath({kWork, "setup.ini"}), setupIni);
    // Two payload cabinets, a.txt and b.txt, of the sizes the seeds give.
    const std::string payload = test::FakeCabinet{"", {test::FakeEntry{"a.txt", "alpha"}}}.Serialize() +
                                test::FakeCabinet{"", {test::FakeEntry{"b.txt", "bravo"}}}.Serialize();
    const std::string support = "SUPPORT";
    p.files.AddFile(p.process.programPath, test::ProgramFileBytes(kImage, support, payload));
    state.PayloadCursor = static_cast<std::int32_t>(kImage + 10 + support.size());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // setup.ini \0 earlier Uninstall.ini (empty: none) \0 flags: "r" makes
  // the earlier record read-only, "u" leaves it without the seal that setup
  // gives the records it writes
  const std::vector<std::string> parts = fuzz::Parts(fuzz::Bytes(data, size), 3);
  Harness h(parts[0], parts[1]);
  const bool earlier = !parts[1].empty();
  if (earlier) {
    h.p.files.AddFolder(kInstallDir);
    h.p.files.AddFile(kEarlierRecord, parts[1],
                      parts[2].find('r') != std::string::npos ? file_attr::kReadOnly : file_attr::kArchive);
    if (parts[2].find('u') == std::string::npos)
      WriteRecordSeal(h.p.files, h.p.system, h.p.digest, h.p.registry, kEarlierRecord, parts[1]);
  }
  const bool sealed = CheckRecordSeal(h.p.files, h.p.system, h.p.digest, h.p.registry, kEarlierRecord, parts[1]) ==
                      SealState::Matches;
  std::map<std::string, std::set<std::string>> before;
  for (const char* section : fuzz::kRecordLists)
    before[section] = fuzz::ListValues(h.p.profile, kEarlierRecord, section);

  h.state.UninstallEnabled = h.config.Uninstall();
  bool completed = true;
  try {
    RunInstall(InstallRunParts{h.services, h.macros, h.config, h.language, h.state, h, kWork});
  } catch (const EInstallStopped&) {
    completed = false;
  }

  QZ_FUZZ_CHECK(h.p.files.OpenHandles() == 0);
  // Whatever became of the run, a sealed earlier record's entries are still
  // listed (an unsealed one's are not carried into the sealed record).
  for (const char* section : fuzz::kRecordLists)
    QZ_FUZZ_CHECK(!sealed || fuzz::Keeps(before[section], fuzz::ListValues(h.p.profile, kEarlierRecord, section)));
  // A run without a reported error left its record where the uninstaller looks.
  if (completed && h.state.UninstallEnabled && !h.state.InstallErrors) {
    const std::string record = JoinPath({kWork, "uninstall.ini"});
    QZ_FUZZ_CHECK(h.p.files.FileExists(kEarlierRecord) && h.p.files.FileExists(record));
    QZ_FUZZ_CHECK(h.p.files.Data(kEarlierRecord) == h.p.files.Data(record));
    QZ_FUZZ_CHECK(CheckRecordSeal(h.p.files, h.p.system, h.p.digest, h.p.registry, kEarlierRecord,
                                  h.p.files.Data(kEarlierRecord)) == SealState::Matches);
  }
  return 0;
}
