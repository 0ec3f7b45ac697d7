#pragma once
// The command bodies the program carries. Each command file adds its words
// here; a listed word without a body passes the check and does nothing.

namespace script {

// Installs every built body with SetCommandHandler (dispatch.h).
void RegisterBuiltinCommands();

}  // namespace script
