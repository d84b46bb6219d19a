#pragma once

namespace qz {

// Control identifiers of the wizard window's controls, by their form names.
// The Win32 back-end creates each control with its identifier, so that a
// test driver in another process can find and work them.
enum ControlId : int {
  kIdBtnBack = 101,
  kIdBtnNext = 102,
  kIdBtnCancel = 103,
  kIdSeparator = 104,
  kIdPanel1 = 110,
  kIdImage1,
  kIdLabel1,
  kIdLabel2,
  kIdComboLng,
  kIdCheckLaunchFile,
  kIdCheckViewReadme,
  kIdCheckCustomRun,
  kIdRadioGroup1,
  // The radio buttons of RadioGroup1: restart now, restart later.
  kIdRadioGroup1Item0,
  kIdRadioGroup1Item1,
  kIdPanel2 = 130,
  kIdImage2,
  kIdText1,
  kIdText2,
  kIdHeaderBand,  // the white band behind the header
  kIdHeaderLine,  // the line under it
  kIdP1 = 140,
  kIdP2,
  kIdP3,
  kIdP4,
  kIdP5,
  kIdP6,
  kIdP7,
  kIdLabel4 = 150,
  kIdRichEdit1,
  kIdLabel11,
  kIdCheckBox1,
  kIdLabel18,
  kIdRichEdit2,
  kIdLabel5,
  kIdLUser,
  kIdEUser,
  kIdLCompany,
  kIdECompany,
  kIdLCustomInfo,
  kIdECustomInfo,
  kIdImage5,
  kIdLabel10,
  kIdLabel6,
  kIdGroupBox1,
  kIdEdit1,
  kIdButton4,
  kIdLSpaceRequired,
  kIdLSpaceFree,
  kIdImage3,
  kIdLabel3,
  kIdComboBox1,
  kIdCheckBox2,
  kIdCheckBox3,
  kIdCheckBox4,
  kIdCheckBox5,
  kIdLabel7,
  kIdMemo1,
  kIdLabel8,
  kIdLabel14,
  kIdProgressBar1,
  kIdListBox1,
};

// Window class of the wizard window.
inline constexpr const char* kWizardWindowClass = "TForm1";

}  // namespace qz
