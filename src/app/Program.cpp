#include "app/Program.h"

#include "app/Form1.h"
#include "app/FormLayout.h"

namespace qz {

int RunProgram(Platform& platform) {
  platform.windows.SetApplicationTitle("Setup");
  TForm1 form(platform);
  platform.windows.RunForm(form, WizardFormDesign(platform.windows.Dpi()));
  return form.ExitCode();
}

}  // namespace qz
