// qzmaketlb.exe FILE: writes the tests' type library into FILE.
#include <windows.h>

#include "TypeLibraryWriter.h"

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc != 2) return 2;
  return SUCCEEDED(qzt::WriteTestTypeLibrary(argv[1])) ? 0 : 1;
}
