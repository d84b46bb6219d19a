/*
 * Reads back what the install actions leave on the system, so the tests can compare it with what
 * they asked for. A shell link is loaded through the COM link object, but its window state is
 * taken straight from the file's bytes. HelperPath finds a helper program beside the test program
 * or in the build folder. RegistryBytes reads a registry value's stored type and raw bytes. Each
 * function opens and releases its own objects or key, so the calls need no particular order.
 */
#include "ActionSupport.h"

#include <shobjidl.h>

#include "TestSupport.h"

namespace qzt {

std::optional<qz::ShellLink> ReadShellLink(const std::string& path) {
  // COM is set up and torn down within each call (CoUninitialize below), so the caller needs no
  // COM state of its own.
  CoInitialize(nullptr);
  std::optional<qz::ShellLink> result;
  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    // One UTF-16 unit per ANSI byte plus the terminator is enough for any code page, so the
    // conversion cannot overflow.
    std::wstring wide(path.size() + 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    if (SUCCEEDED(file->Load(wide.c_str(), STGM_READ))) {
      qz::ShellLink back;
      char text[1024];
      // One 1024-byte buffer serves every getter; a getter that fails leaves its field at the
      // ShellLink default. SLGP_RAWPATH returns the path with environment variables unexpanded.
      if (SUCCEEDED(link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH))) back.target = text;
      if (SUCCEEDED(link->GetArguments(text, sizeof text))) back.arguments = text;
      if (SUCCEEDED(link->GetDescription(text, sizeof text))) back.description = text;
      if (SUCCEEDED(link->GetWorkingDirectory(text, sizeof text))) back.workingFolder = text;
      int index = 0;
      if (SUCCEEDED(link->GetIconLocation(text, sizeof text, &index))) {
        back.iconFile = text;
        back.iconIndex = index;
      }
      // The window state as the file stores it (its header's ShowCommand at
      // 0x3C): Wine's link object gives back SW_SHOWNORMAL whatever is stored.
      const std::string bytes = ReadBytes(path);
      // The ShowCommand field is four bytes long and ends at 0x40, so the file must hold at least
      // that much; only its low byte is read, and a shorter file gives -1.
      back.showCommand = bytes.size() >= 0x40 ? static_cast<unsigned char>(bytes[0x3C]) : -1;
      result = back;
    }
  }
  if (file) file->Release();
  if (link) link->Release();
  CoUninitialize();
  return result;
}

std::string HelperPath(const std::string& name) {
  const std::string exeFolder = Config().exePath.substr(0, Config().exePath.find_last_of('\\'));
  if (FileExists(exeFolder + "\\" + name)) return exeFolder + "\\" + name;
  return std::string(QZ_HELPERS_BUILD_DIR_WINDOWS) + "\\" + name;
}

std::optional<std::pair<DWORD, std::string>> RegistryBytes(HKEY root, const std::string& key,
                                                           const std::string& value, REGSAM view) {
  HKEY opened;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, size = 0;
  std::optional<std::pair<DWORD, std::string>> result;
  // The first query passes no buffer and only learns the size; the second fills a buffer of that
  // size.
  if (RegQueryValueExA(opened, value.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    std::string data(size, '\0');
    if (RegQueryValueExA(opened, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
        ERROR_SUCCESS) {
      // The second call may report fewer bytes than the first, so the string is cut to what was
      // actually read; a value with zero bytes gives an empty string.
      data.resize(size);
      result = std::make_pair(type, data);
    }
  }
  RegCloseKey(opened);
  return result;
}

}  // namespace qzt
