#pragma once
// Equations of lines and planes in the form n.x*x + n.y*y (+ n.z*z) = c:
// VGG (the line through two space points as two planes), VEG (the plane
// through three points), VNG (through a point with a normal vector), VNA
// (distance and foot of the perpendicular), EET and GET (the kind of a plane
// and of the line two planes cut out).
#include <span>
#include <string>

namespace script {

// "a * x + b * y  =  c", in space "a * x + b * y + c * z  =  d": the
// coefficients then the constant.
std::string EquationText(std::span<const double> numbers);

// 0 when a, b and c are 0; 1, 2, 3 when only a, b or c is; 4, 5, 6 when a
// and b, a and c or b and c are; 7 when none is.
int ZeroPattern(double a, double b, double c);

// Installs VGG, VEG, VNG, VNA, EET and GET with SetCommandHandler.
void RegisterPlaneCommands();

}  // namespace script
