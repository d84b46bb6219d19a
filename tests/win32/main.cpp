// The Win32 test program. Run under Wine by scripts/test-win32.
//
//   qzwin32test.exe [--fixtures=DIR] [--corpus=DIR] [--display] [gtest options]
//
// --fixtures defaults to the "fixtures" folder beside the program, --corpus
// to QZ_CAB_CORPUS, else to the corpus beside the source tree it was built
// from. A missing corpus skips the tests that need it. The tests of the
// suites named *DisplayTest make windows; they need a display, and with
// --display a run without one fails them instead of skipping them.
//
// Child mode, used by the library-loading tests (they need a process that
// has not bound cabinet.dll yet):
//   --child MODE REPORT [CAB DEST]
//       MODE is load-plain, load-restricted, extract-plain or
//       extract-restricted: "restricted" first narrows the DLL search as the
//       setup program does; "load" calls LoadLibraryA("cabinet.dll"),
//       "extract" extracts CAB into DEST through the reader. The path of the
//       cabinet module then loaded is written into REPORT; exit 0 on success.
//   --child common-controls|common-controls-by-path|common-controls-button REPORT [MANIFEST]
//       loads the common controls as the programs do (or by the system
//       folder's path), with the activation context of MANIFEST active when
//       one is given; REPORT gets the loaded module's path. "button" also
//       makes a button (it needs a display) and adds "|6" when it answers
//       BCM_GETIDEALSIZE, which only version 6 knows, else "|5".
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "TestSupport.h"
#include "package/CabReader.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32ShellLibraries.h"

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

// Whether a button made now answers BCM_GETIDEALSIZE: "6" or "5".
std::string ButtonVersion() {
  constexpr UINT kGetIdealSize = 0x1601;  // BCM_GETIDEALSIZE
  HWND button = CreateWindowExA(0, "Button", "Browse...", WS_POPUP | BS_PUSHBUTTON, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  if (!button) return "(no button)";
  SIZE size = {};
  const bool answered = SendMessageA(button, kGetIdealSize, 0, reinterpret_cast<LPARAM>(&size)) && size.cx > 0;
  DestroyWindow(button);
  return answered ? "6" : "5";
}

int CommonControlsChild(const std::string& mode, const char* report, const char* manifest) {
  const bool bySystemPath = mode == "common-controls-by-path";
  if (manifest) {
    ACTCTXA context = {};
    context.cbSize = sizeof context;
    context.lpSource = manifest;
    const HANDLE handle = CreateActCtxA(&context);
    ULONG_PTR cookie = 0;
    if (handle == INVALID_HANDLE_VALUE || !ActivateActCtx(handle, &cookie)) {
      WriteReport(report, "(no activation context)");
      return 3;
    }
  }
  const HMODULE module = bySystemPath ? qz::LoadSystemLibrary("comctl32.dll") : qz::LoadCommonControls();
  if (!module || (!bySystemPath && !qz::CommonControls())) {
    WriteReport(report, "(not loaded)");
    return 3;
  }
  if (!bySystemPath && qz::CommonControls()) {
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_STANDARD_CLASSES};
    qz::CommonControls()->initCommonControlsEx(&classes);
  }
  const std::string text = ModulePath(module) + (mode == "common-controls-button" ? "|" + ButtonVersion() : "");
  return WriteReport(report, text) ? 0 : 4;
}

int RunChild(const std::string& mode, const char* report, const char* cabinet, const char* destination) {
  if (mode.rfind("common-controls", 0) == 0) return CommonControlsChild(mode, report, cabinet);
  if (mode.find("restricted") != std::string::npos) qz::RestrictDllSearchToSystem();
  if (mode.rfind("load", 0) == 0) {
    if (!LoadLibraryA("cabinet.dll")) {
      WriteReport(report, "(not loaded)");
      return 3;
    }
  } else {
    if (!cabinet || !destination) return 2;
    qz::Win32FileSystem files;
    qz::Win32CabinetLibrary library;
    qzt::RecordingShell shell;
    try {
      qz::Win32SystemQueries system;
      qz::TSTCabReader reader(files, library, shell, system);
      reader.Extract(cabinet, destination, 0);
    } catch (const std::exception& e) {
      WriteReport(report, std::string("extraction failed: ") + e.what());
      return 3;
    }
  }
  HMODULE module = GetModuleHandleA("cabinet.dll");
  if (!WriteReport(report, module ? ModulePath(module) : std::string("(no cabinet module)"))) return 4;
  return 0;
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
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0)
    return RunChild(argv[2], argv[3], argc > 4 ? argv[4] : nullptr, argc > 5 ? argv[5] : nullptr);

  ::testing::InitGoogleTest(&argc, argv);
  qzt::TestConfig& config = qzt::Config();
  config.exePath = ModulePath(nullptr);
  config.fixtures = FolderOf(config.exePath) + "\\fixtures";
  std::string corpus = DefaultCorpus();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--fixtures=", 0) == 0) config.fixtures = arg.substr(11);
    else if (arg.rfind("--corpus=", 0) == 0) corpus = arg.substr(9);
    else if (arg == "--display") config.display = true;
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
