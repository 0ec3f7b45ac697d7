#include "script/commands.h"

#include "script/dispatch.h"

namespace script {

void RegisterBuiltinCommands() {
  // No command bodies yet: every listed word is accepted and does nothing.
}

}  // namespace script
