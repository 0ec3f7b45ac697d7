#include "show/showcalls.h"

#include <unistd.h>

#include "environment/systools.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/widgets.h"
#include "show/archive.h"
#include "platform/dialogs.h"
#include "script/store.h"
#include "show/form1.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show/state.h"

namespace show {

// Page texts and info blocks: show/pagetext.cpp.



}  // namespace show
