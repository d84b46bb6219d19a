// The Win32 test program. Run under Wine by scripts/test-win32.
//
//   qzwin32test.exe [--fixtures=DIR] [--corpus=DIR] [gtest options]
//
// --fixtures defaults to the "fixtures" folder beside the program, --corpus
// to QZ_CAB_CORPUS, else to the corpus beside the source tree it was built
// from. A missing corpus skips the tests that need it.
//
// Child modes, used by the library-loading tests (they need a process that
// has not bound cabinet.dll yet):
//   --load-restricted CAB DEST REPORT  restrict the DLL search as the setup
//       program does, extract CAB into DEST, write the path of the loaded
//       cabinet module into REPORT; exit 0 on success
//   --load-plain REPORT  LoadLibraryA("cabinet.dll") with the default search
//       and write the module path into REPORT
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "TestSupport.h"
#include "package/CabReader.h"
#include "platform/win32/SystemLibrary.h"

namespace {

std::string ModulePath(HMODULE module) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  return std::string(path, length);
}

bool WriteReport(const char* path, const std::string& text) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  std::fwrite(text.data(), 1, text.size(), file);
  return std::fclose(file) == 0;
}

int LoadRestricted(const char* cabinet, const char* destination, const char* report) {
  qz::RestrictDllSearchToSystem();
  qz::Win32FileSystem files;
  qz::Win32CabinetLibrary library;
  qzt::RecordingShell shell;
  try {
    qz::TSTCabReader reader(files, library, shell);
    reader.Extract(cabinet, destination, 0);
  } catch (const std::exception& e) {
    WriteReport(report, std::string("extraction failed: ") + e.what());
    return 3;
  }
  HMODULE module = GetModuleHandleA("cabinet.dll");
  if (!WriteReport(report, module ? ModulePath(module) : std::string("(no cabinet module)"))) return 4;
  return 0;
}

int LoadPlain(const char* report) {
  HMODULE module = LoadLibraryA("cabinet.dll");
  if (!WriteReport(report, module ? ModulePath(module) : std::string("(not loaded)"))) return 4;
  return module ? 0 : 3;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string DefaultCorpus() {
  if (const char* env = std::getenv("QZ_CAB_CORPUS"); env && *env) return env;
#ifdef QZ_SOURCE_DIR_WINDOWS
  return QZ_SOURCE_DIR_WINDOWS "\\..\\shared\\corpus\\cab";
#else
  return std::string();
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--load-restricted") == 0) return LoadRestricted(argv[2], argv[3], argv[4]);
  if (argc == 3 && std::strcmp(argv[1], "--load-plain") == 0) return LoadPlain(argv[2]);

  ::testing::InitGoogleTest(&argc, argv);
  qzt::TestConfig& config = qzt::Config();
  config.exePath = ModulePath(nullptr);
  config.fixtures = FolderOf(config.exePath) + "\\fixtures";
  std::string corpus = DefaultCorpus();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--fixtures=", 0) == 0) config.fixtures = arg.substr(11);
    else if (arg.rfind("--corpus=", 0) == 0) corpus = arg.substr(9);
    else {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  const DWORD corpusAttributes = corpus.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(corpus.c_str());
  if (corpusAttributes != INVALID_FILE_ATTRIBUTES && (corpusAttributes & FILE_ATTRIBUTE_DIRECTORY))
    config.corpus = corpus;
  std::printf("fixtures: %s\ncorpus: %s\n", config.fixtures.c_str(),
              config.corpus.empty() ? ("not found (" + corpus + "); its tests are skipped").c_str()
                                    : config.corpus.c_str());
  if (!qzt::FolderExists(config.fixtures)) {
    std::fprintf(stderr, "fixtures folder %s not found\n", config.fixtures.c_str());
    return 2;
  }
  // As the setup program does before it loads anything.
  qz::RestrictDllSearchToSystem();
  return RUN_ALL_TESTS();
}
