#pragma once
// The end of a show, and where the page parts the show road calls live.
#include <string>

#include "show/pagetext.h"
#include "show/sidepicture.h"

namespace show {

// Media playback: show/media.h.

// Side picture panel: show/sidepicture.h.

// End of a show: results (shows with tests), reset, the unpacked show
// folder emptied and removed, and the program ends at once.
// closePageText is false when paging back ends the show.
void FinishShow(bool closePageText = true);

}  // namespace show
