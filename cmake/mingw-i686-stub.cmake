# The stub's toolchain: the test programs' one (mingw-i686.cmake) with the
# win32-thread flavour of mingw-w64, whose C++ runtime needs no winpthread
# (about 29 KB of the stub; the program starts its one helper thread with
# CreateThread). The test programs keep the posix flavour, which GoogleTest
# needs.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
