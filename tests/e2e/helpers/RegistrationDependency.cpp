// qzregdep.dll: a library that the self-registering one imports, so that
// it loads only when its own folder is searched. Built as qznoreg.dll it is
// a library without any registration entry.
#include <windows.h>

#ifndef QZ_PLAIN_LIBRARY
extern "C" __declspec(dllexport) int QzDependencyValue() { return 42; }
#else
extern "C" __declspec(dllexport) int QzPlainValue() { return 7; }
#endif
