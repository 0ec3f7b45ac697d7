#include "script/commands.h"

#include "script/commands/circlecmds.h"
#include "script/commands/conicscmds.h"
#include "script/commands/coordcmds.h"
#include "script/commands/intersectcmds.h"
#include "script/commands/linearcmds.h"
#include "script/commands/numbercmds.h"
#include "script/commands/spacecmds.h"
#include "script/dispatch.h"

namespace script {

void RegisterBuiltinCommands() {
  RegisterNumberCommands();
  RegisterCoordinateCommands();
  RegisterLinearCommands();
  RegisterIntersectionCommands();
  RegisterConicCommands();
  RegisterFigureCommands();
  RegisterSpaceCommands();
  // A listed word without a body is accepted and does nothing.
}

}  // namespace script
