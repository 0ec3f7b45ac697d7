#pragma once
// Page parts the show road calls that grow later (page texts, side
// picture, end of show). Each does the least the road needs for now; the
// full versions replace these definitions in showcalls.cpp.
#include <string>

#include "show/pagetext.h"

namespace show {

// Side picture panel.
void ShowPagePicture();
void ShowPanelPicture();

// End of a show: results (shows with tests), reset, the unpacked show
// folder emptied and removed, and the program ends at once.
// closePageText is false when paging back ends the show.
void FinishShow(bool closePageText = true);

}  // namespace show
