#pragma once
// <windows.h> without the A/W name macros that collide with the names of
// the platform interfaces' methods.
#include <windows.h>

#undef CreateDirectory
#undef RemoveDirectory
#undef DeleteFile
#undef MessageBox
#undef CopyFile
