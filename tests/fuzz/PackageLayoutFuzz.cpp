// The package lookup and the extraction of the support cabinet, over the
// memory file system and the fake cabinet library: no program file may
// crash or hang them, or end in anything but EPackage or ESTCabinet; and a
// cabinet entry named with "/" extracts as its twin named with "\" does.
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "doubles/FakeCabinetLibrary.h"
#include "doubles/FakeRegistrySystem.h"
#include "doubles/FakeSystem.h"
#include "doubles/MemoryFileSystem.h"
#include "package/WorkFolder.h"
#include "package/CabReader.h"
#include "package/PackageLayout.h"

namespace {

using namespace qz;

struct Outcome {
  int error = 0;  // 0: extracted; else 1 + the library's error code
  std::set<std::string> paths;
  bool operator==(const Outcome& other) const { return error == other.error && paths == other.paths; }
};

Outcome ExtractAlone(const std::string& cabinet) {
  test::MemoryFileSystem files;
  test::FakeCabinetLibrary library(files);
  test::FakeShell shell;
  files.AddFile("C:\\Work\\setup.cab", cabinet);
  Outcome outcome;
  {
    test::FakeSystemQueries system;
    TSTCabReader reader(files, library, shell, system);
    try {
      reader.Extract("C:\\Work\\setup.cab", "C:\\Work", 0);
    } catch (const ESTCabinet& e) {
      outcome.error = 1 + e.ErrorCode();
    }
  }
  QZ_FUZZ_CHECK(library.bufferOverruns == 0);
  QZ_FUZZ_CHECK(files.OpenHandles() == 0 || outcome.error != 0);
  // Nothing outside the destination.
  for (const std::string& path : files.PathsBelow("C:")) {
    QZ_FUZZ_CHECK(path == "c:" || path == "c:\\work" || path.rfind("c:\\work\\", 0) == 0);
  }
  outcome.paths = files.PathsBelow("C:\\Work");
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  test::MemoryFileSystem files;
  files.AddFolder("C:\\Temp");
  files.AddFile("C:\\Media\\setup.exe", fuzz::ProgramFile(fuzz::Bytes(data, size)));
  WorkFolder work(files, "C:\\Temp", 1);
  const FileHandle program = files.Open("C:\\Media\\setup.exe", OpenMode{file_access::kRead, file_share::kRead,
                                                                          file_disposition::kOpenExisting, 0});
  try {
    UnpackSupportCabinet(files, program, work);
  } catch (const EPackage&) {
    files.Close(program);
    return 0;
  }
  files.Close(program);
  QZ_FUZZ_CHECK(files.OpenHandles() == 0);
  const std::string cabinet = files.Data(work.Path() + "\\setup.cab");
  std::string twin = cabinet;
  for (char& c : twin)
    if (c == '/') c = '\\';
  QZ_FUZZ_CHECK(ExtractAlone(cabinet) == ExtractAlone(twin));
  return 0;
}
