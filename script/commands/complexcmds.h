#pragma once
// Complex numbers held in the plane points, P = (x, y) being x + iy: KPX
// evaluates a complex term, ADD SUB MUL DIV POT WUR POL BIN do one operation
// each; every result is the point line of Z.
#include <optional>
#include <string>

namespace script {

struct Complex {
  double re = 0;
  double im = 0;
};

// The polar angle in degrees, 0 <= angle < 360; the origin has 180.
double PolarAngle(double x, double y);
// w - 360 * trunc(w / 360): a negative angle stays negative.
double ReduceAngle(double w);

// Op 1 sum, 2 difference, 3 product, 4 quotient (a zero divisor sets
// ScriptError and gives 0), 5 the power a^e, 6 the polar form of a, 7 a read
// as polar form (modulus, angle). nullopt for an arithmetic failure: a
// negative power of 0, a result that is no finite number.
std::optional<Complex> ComplexOp(Complex a, Complex b, int op, double e = 0);

// The value of a complex term of points, numbers, + - * / and ^ with a real
// exponent formula; a term that cannot be evaluated sets ScriptError.
Complex EvalComplex(const std::string& term);

// Installs KPX, ADD, SUB, MUL, DIV, POT, WUR, POL and BIN with SetCommandHandler.
void RegisterComplexCommands();

}  // namespace script
