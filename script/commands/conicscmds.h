#pragma once
// Conic sections in their central position: ELL, HYP and PAR from their
// parameters, EL2, HY2 and PA1 through given points.

namespace script {

enum class Conic { Ellipse = 1, Hyperbola = 2, Parabola = 3 };

// Traces x^2/a^2 + y^2/b^2 = 1, x^2/a^2 - y^2/b^2 = 1 or y^2 = 2*a*x as
// chains of short segments with the current pen of each image, on both
// images. False, with nothing drawn, for a size the trace cannot step
// through: an ellipse within the pixel column of the origin, a hyperbola
// whose vertex is not inside the square, a value that is no number.
bool DrawConic(Conic kind, double a, double b);

// Installs ELL, HYP, PAR, EL2, HY2 and PA1.
void RegisterConicCommands();

}  // namespace script
