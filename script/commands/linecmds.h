#pragma once
// Straight lines written as equations: GER (through two points), LOT (the
// perpendicular from a point, its foot and the distance), GWG (through a
// point at an angle to a segment), TKP (the tangent at a point of a graph)
// and TNG (the tangent to a graph from a point off it).

namespace script {

// Installs those bodies with SetCommandHandler.
void RegisterLineCommands();

}  // namespace script
