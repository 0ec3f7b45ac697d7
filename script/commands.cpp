#include "script/commands.h"

#include "script/coordcmds.h"
#include "script/dispatch.h"
#include "script/numbercmds.h"

namespace script {

void RegisterBuiltinCommands() {
  RegisterNumberCommands();
  RegisterCoordinateCommands();
  // A listed word without a body is accepted and does nothing.
}

}  // namespace script
