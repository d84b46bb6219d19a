/*
 * Gives the Win32 tests a shared run configuration, path builders for fixtures and the corpus, and
 * plain file helpers that report problems as test failures. ListTree and RemoveTree both rest on
 * Walk, a recursive pre-order walk that passes each entry's path relative to the root. SandboxTest
 * makes a uniquely named temp folder before each test and removes it with RemoveTree afterwards,
 * but only when the test passed.
 */
#include "TestSupport.h"

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace qzt {

TestConfig& Config() {
  // A function-local static, so every caller shares one config. It must be filled in before the
  // path helpers read it.
  static TestConfig config;
  return config;
}

std::string FixturePath(const std::string& name) { return Config().fixtures + "\\" + name; }

std::string CorpusPath(const std::string& relative) {
  // An empty result tells the caller that the corpus is absent, so the test can be skipped.
  if (Config().corpus.empty()) return std::string();
  return Config().corpus + "\\" + relative;
}

std::string ReadBytes(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A non-fatal failure, so the caller keeps running with empty bytes.
    ADD_FAILURE() << "cannot open " << path << " (error " << GetLastError() << ")";
    return std::string();
  }
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // In a void helper, a fatal assertion returns only from WriteBytes. The calling test goes on
  // unless it checks HasFatalFailure.
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot create " << path << " (error " << GetLastError() << ")";
  DWORD done = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
  CloseHandle(file);
  ASSERT_TRUE(ok && done == bytes.size()) << "cannot write " << path;
}

std::uint32_t Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

bool FileExists(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string Md5Hex(const std::string& bytes) {
  HCRYPTPROV provider = 0;
  HCRYPTHASH hash = 0;
  std::string text;
  // CRYPT_VERIFYCONTEXT needs no key container. Each handle is released only when its acquiring
  // call succeeded.
  if (CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
    if (CryptCreateHash(provider, CALG_MD5, 0, 0, &hash)) {
      BYTE digest[16];
      DWORD length = sizeof digest;
      if (CryptHashData(hash, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()), 0) &&
          CryptGetHashParam(hash, HP_HASHVAL, digest, &length, 0)) {
        char hex[3];
        for (DWORD i = 0; i < length; ++i) {
          // Two lowercase hex digits per byte, so a 16-byte digest gives 32 characters. hex holds
          // two digits plus the terminator.
          std::snprintf(hex, sizeof hex, "%02x", digest[i]);
          text += hex;
        }
      }
      CryptDestroyHash(hash);
    }
    CryptReleaseContext(provider, 0);
  }
  // Empty text means one of the CryptoAPI steps failed.
  if (text.empty()) ADD_FAILURE() << "md5 not available";
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

namespace {

void Walk(const std::string& root, const std::string& relative,
          const std::function<void(const std::string&, const WIN32_FIND_DATAA&)>& visit) {
  WIN32_FIND_DATAA data;
  const std::string folder = relative.empty() ? root : root + "\\" + relative;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = data.cFileName;
    // Skipping these keeps the recursion from looping into the same folder or its parent.
    if (name == "." || name == "..") continue;
    const std::string path = relative.empty() ? name : relative + "\\" + name;
    visit(path, data);
    // The folder is visited before its contents, so a parent always precedes its children in the
    // visit order.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) Walk(root, path, visit);
  } while (FindNextFileA(find, &data));
  FindClose(find);
}

}  // namespace

std::vector<std::string> ListTree(const std::string& root) {
  std::vector<std::string> entries;
  Walk(root, "", [&](const std::string& path, const WIN32_FIND_DATAA& data) {
    // A folder "b" inside "a" is listed as "a\b\".
    entries.push_back(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? path + "\\" : path);
  });
  std::sort(entries.begin(), entries.end());
  return entries;
}

bool RemoveTree(const std::string& root) {
  std::vector<std::string> files, folders;
  Walk(root, "", [&](const std::string& path, const WIN32_FIND_DATAA& data) {
    (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? folders : files).push_back(root + "\\" + path);
  });
  for (const std::string& file : files) {
    // Read-only files are cleared first because DeleteFileA fails on them.
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(file.c_str());
  }
  // Deepest first: a folder is listed before what it holds.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
    SetFileAttributesA(it->c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(it->c_str());
  }
  RemoveDirectoryA(root.c_str());
  // The only result is whether the root is gone; individual deletions are not checked.
  return GetFileAttributesA(root.c_str()) == INVALID_FILE_ATTRIBUTES;
}

void SandboxTest::SetUp() {
  char temp[MAX_PATH];
  const DWORD length = GetTempPathA(MAX_PATH, temp);
  ASSERT_TRUE(length > 0 && length < MAX_PATH);
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?') c = '_';
  const std::string base = std::string(temp) + "qzw-" + name;
  // Tries base, base-1, base-2, and so on. The assertion fires at i = 100, after 101 names have
  // been taken. Any error other than "already exists" stops at once.
  for (int i = 0;; ++i) {
    root_ = base + (i ? "-" + std::to_string(i) : std::string());
    if (CreateDirectoryA(root_.c_str(), nullptr)) break;
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "cannot create " << root_;
    ASSERT_LT(i, 100) << "no free sandbox name beside " << base;
  }
}

void SandboxTest::TearDown() {
  // A failed test keeps its folder for inspection. root_ stays empty when SetUp stopped before
  // choosing a name.
  if (!HasFailure() && !root_.empty()) RemoveTree(root_);
}

std::string SandboxTest::Folder(const std::string& relative) {
  const std::string path = Path(relative);
  // CreateDirectoryA's result is ignored, because the folder may already exist. The check that
  // follows decides.
  CreateDirectoryA(path.c_str(), nullptr);
  EXPECT_TRUE(FolderExists(path)) << path;
  return path;
}

}  // namespace qzt
