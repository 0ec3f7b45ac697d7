#pragma once
// Straight lines written as equations: GER (through two points), LOT (the
// perpendicular from a point, its foot and the distance), GWG (through a
// point at an angle to a segment), TKP (the tangent at a point of a graph)
// and TNG (the tangent to a graph from a point off it).

namespace script {

// y = k * x + d plotted from its equation as written, so with the numbers
// the script sees.
void PlotStraightLine(double k, double d);
// The vertical x = x0 as a segment across the square.
void DrawVerticalLine(double x0);

// Installs those bodies with SetCommandHandler.
void RegisterLineCommands();

}  // namespace script
