#include "script/commands.h"

#include "script/dispatch.h"
#include "script/numbercmds.h"

namespace script {

void RegisterBuiltinCommands() {
  RegisterNumberCommands();
  // No command bodies yet: every listed word is accepted and does nothing.
}

}  // namespace script
