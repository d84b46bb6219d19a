// qzselfreg.dll (and qzfailreg.dll): a COM server stand-in. DllRegisterServer
// writes the value "Registered" (its own path) and DllUnregisterServer the
// value "Unregistered" into HKLM\Software\qzsetup-tests\<its file name>, so
// that a test sees each call and in which registry view it landed. Built
// with QZ_REGISTRATION_FAILS, it writes the marker and answers E_FAIL.
#include <windows.h>

extern "C" __declspec(dllimport) int QzDependencyValue();

namespace {

HMODULE self;

HRESULT Mark(const char* valueName) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH || QzDependencyValue() != 42) return E_UNEXPECTED;
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\') name = p + 1;
  char key[MAX_PATH + 64] = "Software\\qzsetup-tests\\";
  lstrcatA(key, name);
  HKEY opened;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) !=
      ERROR_SUCCESS)
    return E_ACCESSDENIED;
  const LONG status =
      RegSetValueExA(opened, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(path), length + 1);
  RegCloseKey(opened);
  if (status != ERROR_SUCCESS) return E_ACCESSDENIED;
#ifdef QZ_REGISTRATION_FAILS
  return E_FAIL;
#else
  return S_OK;
#endif
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) self = instance;
  return TRUE;
}

extern "C" __declspec(dllexport) HRESULT WINAPI DllRegisterServer() { return Mark("Registered"); }
extern "C" __declspec(dllexport) HRESULT WINAPI DllUnregisterServer() { return Mark("Unregistered"); }
