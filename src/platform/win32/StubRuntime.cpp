// Replacements for parts of the C++ runtime that the stub links statically.
// The runtime's own versions drag in a second string implementation, the
// standard exception hierarchy built on it and a demangler: tens of
// kilobytes that a setup program has no use for.
#include <new>

#include "platform/Error.h"
#include "platform/win32/WinApi.h"

namespace __gnu_cxx {
// The default handler prints a demangled message; a GUI program has
// nowhere to print it.
void __verbose_terminate_handler() { ExitProcess(3); }
}  // namespace __gnu_cxx

namespace std {
// What the containers and strings throw on misuse or exhaustion. Our own
// exception type keeps the message and is caught like every other failure.
void __throw_bad_alloc() { throw std::bad_alloc(); }
void __throw_bad_array_new_length() { throw std::bad_alloc(); }
void __throw_bad_function_call() { throw qz::Error("bad function call"); }
void __throw_length_error(const char* what) { throw qz::Error(what); }
void __throw_logic_error(const char* what) { throw qz::Error(what); }
void __throw_out_of_range(const char* what) { throw qz::Error(what); }
void __throw_out_of_range_fmt(const char* what, ...) { throw qz::Error(what); }
void __throw_invalid_argument(const char* what) { throw qz::Error(what); }
}  // namespace std
