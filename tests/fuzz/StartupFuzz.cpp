// A whole start-up of the setup program from the bytes of a package: the
// package lookup, the support cabinet, setup.ini, the languages and every
// text expanded on the way. It ends with the window ready or with the
// process ended (the corrupted-file way out); nothing else may escape.
#include "FuzzSupport.h"
#include "model/ControlIds.h"
#include "app/Form1.h"
#include "doubles/TestPlatform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qz;
  test::TestPlatform p;
  Platform services = p.Services();
  TForm1 form(services);
  p.files.AddFolder("C:\\Temp");
  p.files.AddFile(p.process.programPath, fuzz::ProgramFile(fuzz::Bytes(data, size)));
  try {
    p.windows.RunForm(form, FormDesign{kWizardWindowClass, "Setup", 500, 362});
  } catch (const test::ProcessTerminated&) {
    // The program ended itself; its work folder must be gone.
    QZ_FUZZ_CHECK(p.files.PathsBelow("C:\\Temp").size() == 1);
  }
  return 0;
}
