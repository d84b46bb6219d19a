#pragma once
#include <cstdint>
#include <string>
#include <span>

#include "package/SetupConfig.h"
#include "platform/Controls.h"

namespace qz {

class IFileSystem;
struct Wizard;

// A field of the user-information page: its label and edit box, and the
// configuration switches that show it and make it required.
struct UserField {
  int label;
  int edit;
  SetupKey shown;
  SetupKey required;
};
// User name, company, custom field, in this order.
std::span<const UserField> UserFields();

// Next: validates the page and moves forward; on the finish page it asks
// the window to close.
void NextClick(Wizard& wizard);
void BackClick(Wizard& wizard);
// Browse: the folder dialog for the destination.
void BrowseClick(Wizard& wizard);
// The licence acceptance box.
void AcceptClick(Wizard& wizard);
// "Don't create a Start Menu folder".
void NoStartMenuClick(Wizard& wizard);

// What a key pressed in a control does: the form takes Tab and Shift+Tab
// (focus moves through the page's controls in reading order), Enter (the
// focused button, else Next) and Escape (Cancel).
struct KeyAction {
  bool taken = false;
  int click = 0;  // the button to click, 0 for none
};
KeyAction ResolveKey(Wizard& wizard, int focusedId, FormKey key);

// "%.2f" of GB, MB or KB with the locale's decimal separator, else the
// number of bytes and " Byte(s)".
std::string FormatSize(std::int64_t bytes, char decimalSeparator);
// Bytes available to the user on the drive of that letter; 0 when unknown.
std::int64_t GetDriveFreeSpace(IFileSystem& files, char driveLetter);

}  // namespace qz
