#include "platform/win32/Win32ShellLinks.h"

#include <shobjidl.h>

#include "platform/win32/Win32Com.h"
#include "platform/win32/Win32ShellLibraries.h"

namespace qz {

namespace {

// The shell-link class and the two interfaces of it that are used, spelled
// here so that no GUID library is linked.
constexpr GUID kClsidShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIidShellLinkA = {0x000214EE, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIidPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// A COM interface pointer, released when it goes.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  Interface* operator->() const { return p_; }
  void** Out() { return reinterpret_cast<void**>(&p_); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  Interface* p_ = nullptr;
};

}  // namespace

Win32ShellLinks::~Win32ShellLinks() {
  if (comStarted_) Com()->uninitialize();
}

void Win32ShellLinks::StartCom() {
  if (comTried_) return;
  comTried_ = true;
  // S_FALSE: started before on this thread, and still to be paired. An
  // apartment of another kind set up before (RPC_E_CHANGED_MODE) serves too.
  const ComFunctions* com = Com();
  comStarted_ = com && SUCCEEDED(com->initialize(nullptr));
}

ShellLinkResult Win32ShellLinks::Save(const std::string& linkPath, const ShellLink& link) {
  StartCom();
  const ComFunctions* com = Com();
  lastError_ = static_cast<std::uint32_t>(CO_E_NOTINITIALIZED);
  if (!com) return ShellLinkResult::NoLinkObject;
  ComPtr<IShellLinkA> shellLink;
  ComPtr<IPersistFile> file;
  HRESULT result = com->createInstance(kClsidShellLink, nullptr, CLSCTX_INPROC_SERVER, kIidShellLinkA, shellLink.Out());
  if (SUCCEEDED(result) && shellLink) result = shellLink->QueryInterface(kIidPersistFile, file.Out());
  lastError_ = static_cast<std::uint32_t>(result);
  if (FAILED(result) || !shellLink || !file) return ShellLinkResult::NoLinkObject;

  shellLink->SetArguments(link.arguments.c_str());
  shellLink->SetDescription(link.description.c_str());
  shellLink->SetPath(link.target.c_str());
  if (!link.workingFolder.empty()) shellLink->SetWorkingDirectory(link.workingFolder.c_str());
  if (!link.iconFile.empty()) shellLink->SetIconLocation(link.iconFile.c_str(), link.iconIndex);
  shellLink->SetShowCmd(link.showCommand);
  result = file->Save(WideText(linkPath).c_str(), FALSE);
  lastError_ = static_cast<std::uint32_t>(result);
  return SUCCEEDED(result) ? ShellLinkResult::Saved : ShellLinkResult::SaveFailed;
}

}  // namespace qz
