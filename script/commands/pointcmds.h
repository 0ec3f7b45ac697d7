#pragma once
// Small commands on point variables: UMS (rename), KXY (coordinates into
// variables), PNT (show again), and the measurements SWI and STW (slope
// angles), STP (point along a segment), LNG (length), WIN (angle at a
// vertex) and FLA (area of a triangle).

namespace script {

// Installs those bodies with SetCommandHandler.
void RegisterPointCommands();

}  // namespace script
