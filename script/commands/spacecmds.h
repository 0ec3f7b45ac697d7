#pragma once
// The oblique projection of space figures: SRD sets it and draws the space
// axes, SRK projects a space point into the plane point of the same name.

namespace script {

// Installs SRD and SRK.
void RegisterSpaceCommands();

}  // namespace script
