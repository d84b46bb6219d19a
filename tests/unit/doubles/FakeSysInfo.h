/*
 * Each double answers from public fields that the test sets and records the arguments of most
 * calls in public vectors. The version-resource double ties a loaded block back to its file entry
 * by carrying the path's bytes as the block's data. So Load must come before FirstTranslation or
 * QueryString, and the entry must still exist then.
 */
#pragma once
// Doubles of the platform services that the system-information unit asks.
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Internet.h"
#include "platform/Processes.h"
#include "platform/Security.h"
#include "platform/VersionResource.h"

namespace qz::test {

// Tool Help and IsWow64Process.
class FakeProcessQueries : public IProcessQueries {
 public:
  std::optional<std::vector<ProcessEntry>> Snapshot() override {
    ++snapshots;
    // Returns processes as it is: a nullopt there comes back as nullopt, and the default is an
    // empty list.
    return processes;
  }
  Wow64Answer IsWow64Process() override {
    ++wow64Queries;
    return wow64;
  }

  std::optional<std::vector<ProcessEntry>> processes = std::vector<ProcessEntry>{};
  Wow64Answer wow64 = Wow64Answer::Native;
  int snapshots = 0;
  int wow64Queries = 0;
};

// Token membership. SIDs are the text "S-1-5-32-<rid>", which is all the
// logic compares.
class FakeSecurity : public ISecurity {
 public:
  std::uint32_t VersionMajor() override { return versionMajor; }
  std::optional<SidBytes> BuiltinGroupSid(std::uint32_t rid) override {
    // The rid is recorded even when building the SID fails.
    sidRequests.push_back(rid);
    if (!canBuildSid) return std::nullopt;
    return Sid(rid);
  }
  bool HasCheckTokenMembership() override { return hasCheckTokenMembership; }
  std::optional<bool> CheckTokenMembership(const SidBytes& sid) override {
    // Recorded even when the check fails. Membership is exact equality of the SID text, so Sid(7)
    // matches only "S-1-5-32-7".
    checked.push_back(sid);
    if (checkFails) return std::nullopt;
    for (const SidBytes& member : memberOf)
      if (member == sid) return true;
    return false;
  }
  TokenGroupsResult TokenGroups(TokenSource source) override {
    tokensRead.push_back(source);
    // Any source other than Thread reads the process token. By default the thread has no token,
    // and the process token is present with no groups.
    return source == TokenSource::Thread ? threadToken : processToken;
  }

  static SidBytes Sid(std::uint32_t rid) { return "S-1-5-32-" + std::to_string(rid); }
  static TokenGroupsResult Token(std::vector<TokenGroup> groups) {
    return {TokenGroupsResult::Status::Ok, std::move(groups)};
  }
  static TokenGroupsResult NoToken() { return {TokenGroupsResult::Status::NoToken, {}}; }
  static TokenGroupsResult Failed() { return {TokenGroupsResult::Status::Failed, {}}; }

  std::uint32_t versionMajor = 6;
  bool canBuildSid = true;
  bool hasCheckTokenMembership = true;
  bool checkFails = false;
  std::vector<SidBytes> memberOf;  // answers of CheckTokenMembership
  TokenGroupsResult threadToken = NoToken();
  TokenGroupsResult processToken = Token({});

  std::vector<std::uint32_t> sidRequests;
  std::vector<SidBytes> checked;
  std::vector<TokenSource> tokensRead;
};

// Version resources by file path. A loaded block carries the path it came
// from.
class FakeVersionResources : public IVersionResources {
 public:
  struct File {
    std::optional<VersionTranslation> translation;
    std::map<std::string, std::string> strings;  // by sub-block path
  };

  std::optional<VersionInfoBlock> Load(const std::string& path) override {
    // Only paths present in files load, and the block's data is the path itself.
    if (files.find(path) == files.end()) return std::nullopt;
    return VersionInfoBlock{std::vector<char>(path.begin(), path.end())};
  }
  std::optional<VersionTranslation> FirstTranslation(VersionInfoBlock& block) override {
    return FileOf(block).translation;
  }
  std::optional<std::string> QueryString(VersionInfoBlock& block, const std::string& subBlock) override {
    queried.push_back(subBlock);
    const File& file = FileOf(block);
    const auto found = file.strings.find(subBlock);
    if (found == file.strings.end()) return std::nullopt;
    return found->second;
  }

  std::map<std::string, File> files;
  std::vector<std::string> queried;

 private:
  const File& FileOf(const VersionInfoBlock& block) const {
    // at throws if the file entry was erased after Load.
    return files.at(std::string(block.data.begin(), block.data.end()));
  }
};

class FakeInternet : public IInternet {
 public:
  bool CanOpenUrl(const std::string& agent, const std::string& url) override {
    // Every attempt is recorded, reachable or not, and the default answer is unreachable.
    opened.emplace_back(agent, url);
    return reachable;
  }
  bool reachable = false;
  std::vector<std::pair<std::string, std::string>> opened;
};

}  // namespace qz::test
