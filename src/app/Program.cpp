#include "app/Program.h"

#include "model/ControlIds.h"
#include "app/Form1.h"

namespace qz {

int RunProgram(Platform& platform) {
  platform.windows.SetApplicationTitle("Setup");
  TForm1 form(platform);
  platform.windows.RunForm(form, FormDesign{kWizardWindowClass, "Setup", TForm1::kClientWidth, TForm1::kClientHeight});
  return form.ExitCode();
}

}  // namespace qz
