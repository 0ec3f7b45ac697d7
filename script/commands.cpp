#include "script/commands.h"

#include "script/coordcmds.h"
#include "script/dispatch.h"
#include "script/numbercmds.h"

namespace script {

void RegisterBuiltinCommands() {
  RegisterNumberCommands();
  RegisterCoordinateCommands();
  // No command bodies yet: every listed word is accepted and does nothing.
}

}  // namespace script
