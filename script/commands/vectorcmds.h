#pragma once
// The points read as vectors, in the plane or in space (Point3DMode): VEK
// evaluates a vector term; VSU VDI VFA VPR VSK VLE VWI VFL VOL VEV VNV
// compute one vector quantity each, as point lines of Z, P, Q or "z = ".
#include <span>
#include <string>

namespace script {

struct Vector3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

// Vector i (from 1) of the argument values in ArgValue, of dims components
// (z = 0 in the plane).
Vector3 ArgVector(int i, int dims);

Vector3 Cross(Vector3 a, Vector3 b);
double Dot(Vector3 a, Vector3 b);
double Length(Vector3 a);

// When every value is a whole number within 64 bits, each is divided by
// their greatest common divisor, taken from left to right (a negative one
// turns every sign); otherwise they stay as they are. False when they are
// whole and all 0: there is nothing to divide by.
bool ReduceWholeNumbers(std::span<double> values);

// The value of a vector term of points, + - * (a number times a vector) and,
// in space, # (the cross product); a term that cannot be evaluated sets
// ScriptError. dims is 2 or 3.
Vector3 EvalVector(const std::string& term, int dims);

// Installs VEK, VSU, VDI, VFA, VPR, VSK, VLE, VWI, VFL, VOL, VEV and VNV.
void RegisterVectorCommands();

}  // namespace script
