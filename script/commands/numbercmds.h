#pragma once
// The number and analysis commands: MIN, MAX, ABS, MOD, KOM, GAU, GGT, KGV,
// PFT, PFZ, DIF, INT, IBO, IBX, IBY, QUA, DZN and NZD.

namespace script {

// Installs those bodies and the rounding, digit and random commands
// (RegisterRoundCommands).
void RegisterNumberCommands();

}  // namespace script
