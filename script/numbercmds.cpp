/*
 * Registering the number commands consists of registering the round commands alone.
 */
#include "script/numbercmds.h"

#include "script/roundcmds.h"

namespace script {

void RegisterNumberCommands() { RegisterRoundCommands(); }

}  // namespace script
