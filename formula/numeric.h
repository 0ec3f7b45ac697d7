// Numeric methods behind the script commands and the calculator. They fail
// through a flag (ScriptError for the script set, CalcError for the calculator
// set) instead of a message: the flag is cleared when the outermost method
// call starts and set by any failing evaluation inside it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formula {

struct Point {
  double x = 0;
  double y = 0;
};

inline constexpr const char* BaseDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr const char* NormalDensityText = "EXP(-X*X/2) / SQRT(2*PI)";

// --- script set (ScriptError, ValueLimit) ---

// NumVars X := x, then f evaluated, clamped to [-ValueLimit, ValueLimit].
double EvalAtX(std::string_view f, double x);
// Five-point first derivative, h = 0.001.
double Derivative(std::string_view f, double x);
// n-th derivative by nested five-point stencils; 1e18 when f is undefined
// within 1e-6 of x.
double NthDerivative(std::string_view f, int n, double x);
// Simpson's rule with 1000 subintervals; 0 with the flag on a sign change.
double SimpsonIntegral(std::string_view f, double a, double b);
// Arc length and arc moments of the curve in Funtex1.
double ArcLength(double a, double b);
double ArcMomentX(double a, double b);
double ArcMomentY(double a, double b);
// Area under the standard normal density between 0 and z (non-negative).
double NormalDistribution(double z);
// Bisection for a zero of the n-th derivative, b kept as the other end. Ends
// with the flag (result 0) on Escape or when the interval cannot shrink.
double FindZero(std::string_view f, int n, double a, double b);
// The curve point whose tangent passes through (px, py).
Point FindTangentPoint(std::string_view f, double px, double py, double a, double b);
// Gauss elimination with partial pivoting over EqMatrix rows 1..n; both
// overwrite the matrix. SolveLinearSystem writes x[1..n] (x.size() > n).
double Determinant(int n);
void SolveLinearSystem(int n, std::span<double> x);
// Text of the solutions of A*x^2 + B*x + C = 0; Kind, V1, V2 go to
// ResultValue[0..2] (Kind 2 two real, 1 one real, 0 complex with V1 + i*V2).
std::string SolveQuadratic(double a, double b, double c);
std::string DecimalToBase(uint8_t base, int64_t value);
int64_t BaseToDecimal(std::string_view digits, uint8_t base);
// Kind 1 the smallest, otherwise the largest of values[1..count]; ties keep
// the first; 0 for an empty range.
double MinMaxValue(int kind, int count, std::span<const double> values);
// mod takes the sign of the dividend, so the sign of the result follows the
// arguments: Gcd(4, -6) = -2, Gcd(-4, 6) = 2.
int64_t Gcd(int64_t a, int64_t b);
double Lcm(int64_t a, int64_t b);
// 1 for "prime" as the command counts it (1 and odd primes), else 0.
int IsPrime(double x);
// Prime factors of a into list[1..count] (list[0] := count); [a] when there
// are none. Returns the count, 0 on Escape.
int PrimeFactors(std::vector<double>& list, double a);
// Divides factor out of v as long as it divides and v > 1, appending it.
void DivideOutFactor(double& v, double factor, std::vector<double>& list);

// --- calculator set (CalcError, CalcValueLimit) ---

double CalcEvalAtX(std::string_view f, double x);
double CalcNthDerivative(std::string_view f, int n, double x);
double CalcSimpsonIntegral(std::string_view f, double a, double b);
double CalcNormalDistribution(double z);
double CalcFindZero(std::string_view f, int n, double a, double b);
int CalcPrimeFactors(std::vector<double>& list, double a);
std::string CalcQuadratic(double a, double b, double c);

}  // namespace formula
