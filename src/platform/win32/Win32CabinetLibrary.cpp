/*
 * Binds the system's cabinet extraction library at run time and bridges its C callbacks to the
 * program's interfaces. Create binds on first use and hands the library the heap and file
 * callbacks below. Copy wraps the caller's sink and user data in a CopyCall whose address travels
 * in each notification's pv, and Notify unwraps it. LendFile lets an already open cabinet handle
 * be reused: Open hands it out instead of opening the path again, and Close only marks it
 * returned. File callbacks record failures in one shared value that LastOsError reads after a
 * call.
 */
#include "platform/win32/Win32CabinetLibrary.h"

#include "platform/win32/WinApi.h"
#include <fdi.h>

#include "platform/FdiOpenFlags.h"
#include "platform/OsError.h"
#include "platform/win32/SystemLibrary.h"

namespace qz {

namespace {

using FdiCreateFn = HFDI(DIAMONDAPI*)(PFNALLOC, PFNFREE, PFNOPEN, PFNREAD, PFNWRITE, PFNCLOSE, PFNSEEK, int, PERF);
using FdiCopyFn = BOOL(DIAMONDAPI*)(HFDI, char*, char*, int, PFNFDINOTIFY, PFNFDIDECRYPT, void*);
using FdiDestroyFn = BOOL(DIAMONDAPI*)(HFDI);

// One binding per process, as the library keeps no per-caller state.
struct Binding {
  HMODULE module = nullptr;
  FdiCreateFn create = nullptr;
  FdiCopyFn copy = nullptr;
  FdiDestroyFn destroy = nullptr;
};
Binding g_binding;
// The last error of a failing file callback; the callbacks have no context.
DWORD g_lastOsError = 0;
// A handle lent for one cabinet path, and whether the library holds it now.
struct Loan {
  std::string path;
  HANDLE file = INVALID_HANDLE_VALUE;
  bool out = false;
};
Loan g_loan;

void Bind() {
  // Binds once: later calls return at once, and a failed bind leaves module null so that the next
  // call tries again.
  if (g_binding.module) return;
  HMODULE module = LoadSystemLibrary("cabinet.dll");
  if (!module) {
    const DWORD code = GetLastError();
    throw EOSError(code, SystemErrorMessage(code));
  }
  // All nine must be there, although only the three FDI calls are used.
  static const char* const kNames[] = {"FCICreate",  "FCIAddFile",   "FCIFlushCabinet", "FCIFlushFolder", "FCIDestroy",
                                       "FDICreate",  "FDIIsCabinet", "FDICopy",         "FDIDestroy"};
  FARPROC entries[9];
  // Each missing entry frees the library before throwing, so a partial binding does not stay
  // loaded; the fields are set only after all nine are found.
  for (int i = 0; i < 9; ++i) {
    entries[i] = GetProcAddress(module, kNames[i]);
    if (!entries[i]) {
      const DWORD code = GetLastError();
      FreeLibrary(module);
      throw EOSError(code, SystemErrorMessage(code));
    }
  }
  g_binding.create = reinterpret_cast<FdiCreateFn>(reinterpret_cast<void*>(entries[5]));
  g_binding.copy = reinterpret_cast<FdiCopyFn>(reinterpret_cast<void*>(entries[7]));
  g_binding.destroy = reinterpret_cast<FdiDestroyFn>(reinterpret_cast<void*>(entries[8]));
  // Set last, because a non-null module is what marks the binding as complete for later calls.
  g_binding.module = module;
}

void* DIAMONDAPI Alloc(ULONG size) { return HeapAlloc(GetProcessHeap(), 0, size); }

void DIAMONDAPI Free(void* block) { HeapFree(GetProcessHeap(), 0, block); }

// The lent handle, at its start, when the library opens its path for
// reading and does not hold it already; null otherwise.
HANDLE TakeLoan(const char* path, int oflag) {
  // The handle is lent to at most one open at a time, only when the access bits (oflag & 3) are
  // zero, and only for the lent path compared without regard to case; any other open falls through
  // to CreateFileA.
  if (g_loan.file == INVALID_HANDLE_VALUE || g_loan.out || (oflag & 3) != 0 || lstrcmpiA(path, g_loan.path.c_str()))
    return nullptr;
  // Rewound because the handle's position is whatever its owner left; if rewinding fails, the path
  // is opened afresh instead.
  if (SetFilePointer(g_loan.file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return nullptr;
  g_loan.out = true;
  return g_loan.file;
}

INT_PTR DIAMONDAPI Open(char* path, int oflag, int /*pmode*/) {
  if (HANDLE lent = TakeLoan(path, oflag)) return reinterpret_cast<INT_PTR>(lent);
  const OpenMode mode = MapFdiOpenFlags(oflag);
  HANDLE file = CreateFileA(path, mode.access, mode.share, nullptr, mode.disposition, mode.flagsAndAttributes, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    g_lastOsError = GetLastError();
    return -1;
  }
  // An append open is moved to the end before the library writes; if that fails, the new handle is
  // closed and -1 is returned with the error kept.
  if ((oflag & fdi_oflag::kAppend) && SetFilePointer(file, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
      GetLastError() != NO_ERROR) {
    g_lastOsError = GetLastError();
    CloseHandle(file);
    return -1;
  }
  return reinterpret_cast<INT_PTR>(file);
}

UINT DIAMONDAPI Read(INT_PTR file, void* buffer, UINT count) {
  DWORD done = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(file), buffer, count, &done, nullptr)) {
    g_lastOsError = GetLastError();
    // (UINT)-1 is the failure value the library's read and write callbacks expect; the cause is
    // kept for LastOsError.
    return static_cast<UINT>(-1);
  }
  return done;
}

UINT DIAMONDAPI Write(INT_PTR file, void* buffer, UINT count) {
  DWORD done = 0;
  if (!WriteFile(reinterpret_cast<HANDLE>(file), buffer, count, &done, nullptr)) {
    g_lastOsError = GetLastError();
    return static_cast<UINT>(-1);
  }
  return done;
}

int DIAMONDAPI Close(INT_PTR file) {
  // The lent handle is only marked as returned, never closed: it stays the caller's, and clearing
  // out lets a later open of the same path take it again.
  if (g_loan.out && reinterpret_cast<HANDLE>(file) == g_loan.file) {
    g_loan.out = false;
    return 0;
  }
  if (!CloseHandle(reinterpret_cast<HANDLE>(file))) {
    g_lastOsError = GetLastError();
    return -1;
  }
  return 0;
}

LONG DIAMONDAPI Seek(INT_PTR file, LONG distance, int origin) {
  // origin is passed through unchanged as the move method, so the library's seek origins must have
  // the same values as FILE_BEGIN, FILE_CURRENT and FILE_END.
  const DWORD position = SetFilePointer(reinterpret_cast<HANDLE>(file), distance, nullptr, static_cast<DWORD>(origin));
  if (position == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) {
    g_lastOsError = GetLastError();
    return -1;
  }
  return static_cast<LONG>(position);
}

struct CopyCall {
  IFdiNotifySink* sink;
  void* userData;
};

// raw->pv is the CopyCall that Copy passed in, so the sink and the caller's own user data are
// recovered here; each field is copied into the program's notification type, with pv replaced by
// the user data.
INT_PTR DIAMONDAPI Notify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION raw) {
  auto* call = static_cast<CopyCall*>(raw->pv);
  FdiNotification n;
  n.cb = raw->cb;
  n.psz1 = raw->psz1;
  n.psz2 = raw->psz2;
  n.psz3 = raw->psz3;
  n.pv = call->userData;
  n.hf = raw->hf;
  n.date = raw->date;
  n.time = raw->time;
  n.attribs = raw->attribs;
  n.setID = raw->setID;
  n.iCabinet = raw->iCabinet;
  n.iFolder = raw->iFolder;
  n.fdie = raw->fdie;
  // Nothing may unwind through the library's frames.
  try {
    return call->sink->Notify(static_cast<FdiNotificationType>(type), n);
  } catch (...) {
    return -1;
  }
}

}  // namespace

FdiContext Win32CabinetLibrary::Create(FdiErrorRecord& errors) {
  Bind();
  // The record is handed to the library as its own ERF, so the library's errors from later calls
  // land in the caller's record.
  static_assert(sizeof(FdiErrorRecord) == sizeof(ERF), "the error record must match the library's");
  return g_binding.create(Alloc, Free, Open, Read, Write, Close, Seek, cpuUNKNOWN, reinterpret_cast<PERF>(&errors));
}

bool Win32CabinetLibrary::Copy(FdiContext context, const std::string& cabinetName, const std::string& cabinetFolder,
                               IFdiNotifySink& sink, void* userData) {
  CopyCall call{&sink, userData};
  // Copied because the library takes non-const char pointers.
  std::string name = cabinetName, folder = cabinetFolder;
  // Uses the binding without binding, so Create must have run first; call lives on this frame and
  // is valid only during this call.
  return g_binding.copy(static_cast<HFDI>(context), name.data(), folder.data(), 0, Notify, nullptr, &call);
}

bool Win32CabinetLibrary::Destroy(FdiContext context) {
  // A Destroy before any successful bind finds no function and returns false, instead of calling
  // through null.
  return g_binding.destroy && g_binding.destroy(static_cast<HFDI>(context));
}

void Win32CabinetLibrary::LendFile(const std::string& path, FileHandle file) {
  g_loan.path = path;
  // Replaces any earlier loan; the handle stays owned by the caller, who must keep it open while
  // the library may use it.
  g_loan.file = reinterpret_cast<HANDLE>(file);
  g_loan.out = false;
}

std::uint32_t Win32CabinetLibrary::LastOsError() const { return g_lastOsError; }

void Win32CabinetLibrary::SetLastOsError(std::uint32_t code) { g_lastOsError = code; }

std::string Win32CabinetLibrary::SystemErrorText(std::uint32_t code) { return SystemErrorMessage(code); }

}  // namespace qz
