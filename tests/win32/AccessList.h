#pragma once
// A file's owner and access list as the system reads them back, in the
// descriptor language ("O:BAD:P(A;OICI;FA;;;BA)..."), for the tests of the
// private folder and their child program.
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <string>

namespace qzt {

inline std::string AccessList(const std::string& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                            nullptr, nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
    return "(unreadable)";
  char* text = nullptr;
  std::string result = "(no text)";
  if (ConvertSecurityDescriptorToStringSecurityDescriptorA(
          descriptor, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text, nullptr)) {
    result = text;
    LocalFree(text);
  }
  LocalFree(descriptor);
  return result;
}

}  // namespace qzt
