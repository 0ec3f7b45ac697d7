#include "show/showstate.h"

namespace show {

void ResetShowState() { showState = {}; }

}  // namespace show
