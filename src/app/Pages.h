#pragma once
#include <cstdint>

namespace qz {

struct Wizard;

// Shows a page of the wizard, or, when the page is switched off, the next
// enabled one in the direction of travel. Each page reads its texts from
// the language when it is shown. Showing page 9 performs the install run
// and then shows page 10.
void ShowPage(Wizard& wizard, int page, bool forward);

// Back, Next and Cancel in the language, as read.
void SetButtonCaptions(Wizard& wizard);

// The free-space label of the destination page for a free byte count.
void ShowFreeSpace(Wizard& wizard, std::int64_t freeBytes);
// The free space on the drive of the destination box: 0 when the box holds
// fewer than two characters.
std::int64_t DestinationFreeSpace(Wizard& wizard);

}  // namespace qz
