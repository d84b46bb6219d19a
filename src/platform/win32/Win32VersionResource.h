#pragma once
#include "platform/VersionResource.h"
#include "platform/win32/WinApi.h"

namespace qz {

// Version resources through the system's version.dll, loaded from the
// system folder on first use and released with this object.
class Win32VersionResources : public IVersionResources {
 public:
  Win32VersionResources() = default;
  ~Win32VersionResources() override;
  Win32VersionResources(const Win32VersionResources&) = delete;
  Win32VersionResources& operator=(const Win32VersionResources&) = delete;

  std::optional<VersionInfoBlock> Load(const std::string& path) override;
  std::optional<VersionTranslation> FirstTranslation(VersionInfoBlock& block) override;
  std::optional<std::string> QueryString(VersionInfoBlock& block, const std::string& subBlock) override;

 private:
  using GetSizeFn = DWORD(WINAPI*)(LPCSTR, LPDWORD);
  using GetInfoFn = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
  using QueryValueFn = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);

  bool Bind();

  HMODULE module_ = nullptr;
  GetSizeFn getSize_ = nullptr;
  GetInfoFn getInfo_ = nullptr;
  QueryValueFn queryValue_ = nullptr;
};

}  // namespace qz
