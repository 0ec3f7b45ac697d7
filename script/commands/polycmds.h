#pragma once
// Plane transformations: SCH (shift), DRE (rotation), SPI (reflection) and
// STR (central stretch) of one point, the polyline LIN, which draws a chain
// of segments and keeps its points, and NSC, NDR, NSP and NST, which map the
// kept polyline once and draw its image.

namespace script {

// Installs those bodies with SetCommandHandler.
void RegisterPolylineCommands();

}  // namespace script
