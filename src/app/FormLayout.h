#pragma once
#include <span>
#include <vector>

#include "platform/Controls.h"

namespace qz {

// One control of the wizard window as the form lays it out.
struct ControlLayout {
  ControlDesign design;
  int parentId;  // 0: the window itself
};

// Every control of the wizard window, parents before their children, with
// the positions, design-time texts and visibility the window starts with.
std::span<const ControlLayout> WizardFormLayout();

// The same at a number of dots per inch: positions and sizes scaled.
std::vector<ControlLayout> ScaledFormLayout(int dpi);

// The wizard window at a number of dots per inch.
FormDesign WizardFormDesign(int dpi);

}  // namespace qz
