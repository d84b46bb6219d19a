#include "platform/win32/Win32ShellLibraries.h"

#include <cstring>

#include "platform/win32/SystemLibrary.h"

namespace qz {

namespace {

HMODULE LoadShell() { return LoadSystemLibrary("shell32.dll"); }
HMODULE LoadCom() { return LoadSystemLibrary("ole32.dll"); }

// Fills TABLE, a struct of function pointers only, with the functions of
// LIBRARY named in NAMES ("first\0second\0…", in the order of the struct's
// fields); false when the library or one of them is missing.
bool Bind(HMODULE library, const char* names, void* table, size_t size) {
  if (!library) return false;
  for (size_t offset = 0; offset < size; offset += sizeof(FARPROC), names += std::strlen(names) + 1) {
    const FARPROC function = GetProcAddress(library, names);
    if (!function) return false;
    std::memcpy(static_cast<char*>(table) + offset, &function, sizeof function);
  }
  return true;
}

// TABLE's functions, bound on the first call; null when they cannot be.
template <typename Table>
const Table* BindOnce(HMODULE (*load)(), const char* names) {
  static Table table;
  static char state;  // 0 not tried, 1 bound, 2 missing
  if (state == 0) state = Bind(load(), names, &table, sizeof table) ? 1 : 2;
  return state == 1 ? &table : nullptr;
}

static_assert(sizeof(ShellFunctions) == 4 * sizeof(FARPROC));
static_assert(sizeof(ComFunctions) == 4 * sizeof(FARPROC));
static_assert(sizeof(CommonControlFunctions) == sizeof(FARPROC));

}  // namespace

const ShellFunctions* Shell() {
  return BindOnce<ShellFunctions>(LoadShell,
                                  "SHBrowseForFolderA\0SHGetPathFromIDListA\0SHGetSpecialFolderLocation\0ShellExecuteA");
}

const ComFunctions* Com() {
  return BindOnce<ComFunctions>(LoadCom, "CoInitialize\0CoUninitialize\0CoCreateInstance\0CoTaskMemFree");
}

const CommonControlFunctions* CommonControls() {
  return BindOnce<CommonControlFunctions>(LoadCommonControls, "InitCommonControlsEx");
}

HMODULE LoadCommonControls() {
  // The visual styles library, which the common controls use, from the
  // system folder first: where the search cannot be narrowed (no
  // SetDefaultDllDirectories), the libraries the common controls import
  // would otherwise be looked for beside the program.
  LoadSystemLibrary("uxtheme.dll");
  ACTCTX_SECTION_KEYED_DATA redirected = {};
  redirected.cbSize = sizeof redirected;
  if (FindActCtxSectionStringA(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, "comctl32.dll", &redirected))
    return LoadLibraryA("comctl32.dll");
  return LoadSystemLibrary("comctl32.dll");
}

}  // namespace qz
