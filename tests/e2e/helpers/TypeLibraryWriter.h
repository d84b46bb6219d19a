#pragma once
// Writes a small type library (one library, no types) through the system's
// own type-library writer, so that the tests need no IDL compiler.
#include <windows.h>

#include <oleauto.h>

namespace qzt {

// {6A3C1B52-7E0D-4C7B-9D11-5A2F0E1C9B01}, version 1.0, neutral locale.
inline constexpr GUID kTestTypeLibraryGuid = {
    0x6A3C1B52, 0x7E0D, 0x4C7B, {0x9D, 0x11, 0x5A, 0x2F, 0x0E, 0x1C, 0x9B, 0x01}};
inline constexpr const char* kTestTypeLibraryKey = "TypeLib\\{6A3C1B52-7E0D-4C7B-9D11-5A2F0E1C9B01}";

inline HRESULT WriteTestTypeLibrary(const wchar_t* path) {
  ICreateTypeLib2* writer = nullptr;
  HRESULT hr = CreateTypeLib2(SYS_WIN32, path, &writer);
  if (FAILED(hr)) return hr;
  wchar_t name[] = L"QzTestLibrary";
  if (SUCCEEDED(hr)) hr = writer->SetGuid(kTestTypeLibraryGuid);
  if (SUCCEEDED(hr)) hr = writer->SetName(name);
  if (SUCCEEDED(hr)) hr = writer->SetVersion(1, 0);
  if (SUCCEEDED(hr)) hr = writer->SetLcid(LOCALE_NEUTRAL);
  if (SUCCEEDED(hr)) hr = writer->SaveAllChanges();
  writer->Release();
  return hr;
}

}  // namespace qzt
