/*
 * Reads the version resource of a file through version.dll, which is bound on first use. Bind
 * loads the library and looks up three entry points. Load sizes and fills a block.
 * FirstTranslation and QueryString then read values out of that block. Each public method calls
 * Bind first, so they can be called in any order.
 */
#include "platform/win32/Win32VersionResource.h"

#include "platform/win32/SystemLibrary.h"

namespace qz {

namespace {

template <typename Fn>
Fn Entry(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

Win32VersionResources::~Win32VersionResources() {
  if (module_) FreeLibrary(module_);
}

bool Win32VersionResources::Bind() {
  // queryValue_ is set only after all three lookups succeed, so it serves as the flag that binding
  // is done.
  if (queryValue_) return true;
  // The module is kept after a failed bind, so a retry does not load it again.
  if (!module_) module_ = LoadSystemLibrary("version.dll");
  if (!module_) return false;
  getSize_ = Entry<GetSizeFn>(module_, "GetFileVersionInfoSizeA");
  getInfo_ = Entry<GetInfoFn>(module_, "GetFileVersionInfoA");
  queryValue_ = Entry<QueryValueFn>(module_, "VerQueryValueA");
  if (getSize_ && getInfo_ && queryValue_) return true;
  // Clearing the flag makes the next call redo the lookups instead of using a partial set.
  queryValue_ = nullptr;
  return false;
}

std::optional<VersionInfoBlock> Win32VersionResources::Load(const std::string& path) {
  if (!Bind()) return std::nullopt;
  DWORD ignored = 0;
  const DWORD size = getSize_(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  VersionInfoBlock block;
  block.data.assign(size, '\0');
  if (!getInfo_(path.c_str(), 0, size, block.data.data())) return std::nullopt;
  return block;
}

std::optional<VersionTranslation> Win32VersionResources::FirstTranslation(VersionInfoBlock& block) {
  if (!Bind() || block.data.empty()) return std::nullopt;
  void* value = nullptr;
  UINT length = 0;
  // Fewer than four bytes cannot hold the two WORDs read below.
  if (!queryValue_(block.data.data(), "\\VarFileInfo\\Translation", &value, &length) || !value || length < 4)
    return std::nullopt;
  const auto* words = static_cast<const WORD*>(value);
  return VersionTranslation{words[0], words[1]};
}

std::optional<std::string> Win32VersionResources::QueryString(VersionInfoBlock& block, const std::string& subBlock) {
  if (!Bind() || block.data.empty()) return std::nullopt;
  void* value = nullptr;
  UINT length = 0;
  if (!queryValue_(block.data.data(), subBlock.c_str(), &value, &length) || !value) return std::nullopt;
  // The length counts characters, the terminating null among them; the text
  // never reaches past the block.
  const char* text = static_cast<const char*>(value);
  const char* end = block.data.data() + block.data.size();
  // With a length of 6 for "1.2.3" plus its null, the scan stops at the null with size 5.
  std::size_t size = 0;
  while (text + size < end && size < length && text[size] != '\0') ++size;
  return std::string(text, size);
}

}  // namespace qz
