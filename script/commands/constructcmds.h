#pragma once
// Plane constructions: SFF (where two graphs meet), SSM (the perpendicular
// bisector), SYM (the bisector of an angle), HAP and SWP (midpoint and
// centroid, also in space), the labels LIB (of a segment) and WIB (of an
// angle, in Greek letters), the arrow PFL and the font hint MLD.

namespace script {

// Installs SFF, SSM, SYM, HAP, SWP, LIB, WIB, PFL and MLD with SetCommandHandler.
void RegisterConstructionCommands();

}  // namespace script
