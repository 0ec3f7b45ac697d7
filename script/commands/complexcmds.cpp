/*
 * Evaluates complex terms and single complex operations and writes each result as the point line
 * of Z. The handlers read their operands from the shared ArgValue buffer and pass them to
 * ComplexOp, which reports failure as nullopt, except for a zero divisor, where it sets
 * ScriptError and gives 0. KPX goes through EvalComplex instead, which clears ScriptError,
 * prepares the text and lets Term split it recursively. Term goes on with 0 after a failure, so
 * the flag has to be tested once the whole term is done.
 */
#include "script/commands/complexcmds.h"

#include <cmath>

#include "formula/evaluator.h"
#include "formula/shared.h"
#include "formula/texthelpers.h"
#include "script/args.h"
#include "script/commands/common.h"
#include "script/commands/planepoints.h"
#include "script/commands/terms.h"
#include "script/dispatch.h"
#include "script/lines.h"
#include "script/store.h"

namespace script {
namespace {

using namespace cmd;

// Entry 0 is the count, so number i lies in entries 2i-1 and 2i: the second one is read from 3 and
// 4.
Complex ArgComplex(int i) { return {store.ArgValue[2 * i - 1], store.ArgValue[2 * i]}; }

Complex Term(const std::string& t, int depth);

// An arithmetic failure inside a term flags the term and goes on with 0.
Complex OrFailed(std::optional<Complex> z) {
  if (z) return *z;
  formula::vars.ScriptError = true;
  return {};
}

// Splits at the weakest operator first, so it is applied last: 2+3*4 is cut at the plus, and the
// right half 3*4 is worked out by the recursion. Brackets, single point letters and plain numbers
// are tried only when no operator is found.
Complex Term(const std::string& t, int depth) {
  // The limit keeps deeply nested text from using up the call stack.
  if (depth > kMaxTermDepth) {
    formula::vars.ScriptError = true;
    return {};
  }
  static constexpr char kOps[] = {'+', '-', '*', '/'};
  for (int k = 0; k < 4; ++k) {
    const int pos = OperatorPos(kOps[k], t);
    if (pos == 0) continue;
    const Complex l = Term(LeftOfOperator(t, pos), depth + 1);
    const Complex r = Term(RightOfOperator(t, pos), depth + 1);
    // k + 1 is the operation code of ComplexOp: '*' has index 2 and becomes op 3.
    return OrFailed(ComplexOp(l, r, k + 1));
  }
  if (const int pos = OperatorPos('^', t)) {
    int code = 0;
    // The exponent goes to the real formula evaluator, not to Term, so point letters do not act as
    // complex numbers in it.
    const double e = formula::EvalFormula(RightOfOperator(t, pos), code);
    const Complex base = Term(LeftOfOperator(t, pos), depth + 1);
    return OrFailed(ComplexOp(base, base, 5, e));
  }
  if (!t.empty() && t[0] == '(') return Term(t.size() >= 2 ? t.substr(1, t.size() - 2) : std::string(), depth + 1);
  const unsigned char c = t.empty() ? 0 : static_cast<unsigned char>(t[0]);
  if (t.size() == 1 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
    const Point2D& p = store.Points2D[PointIndex(t[0])];
    return {p.X, p.Y};
  }
  double v = 0;
  if (formula::ReadNumber(t, v)) return {v, 0};
  formula::vars.ScriptError = true;
  return {};
}

void WriteZ(int line, Complex z) { ResultWriter(line).Point('Z', z.re, z.im); }

// ADD, SUB, MUL, DIV: two points (or four numbers).
void Binary(const std::string& args, int line, int op) {
  if (!Check(PointArgs(args) == 4)) return;
  const auto z = ComplexOp(ArgComplex(1), ArgComplex(2), op);
  if (!z) return Fault();
  WriteZ(line, *z);
}

// POL and BIN: one point (or two numbers).
void Unary(const std::string& args, int line, int op) {
  if (!Check(PointArgs(args) == 2)) return;
  const auto z = ComplexOp(ArgComplex(1), {}, op);
  if (!z) return Fault();
  WriteZ(line, *z);
}

// POT and WUR: a point name and an exponent formula, in which number
// variables may stand; the root is the power 1/n.
void Power(const std::string& args, int line, bool root) {
  // Three values are the two coordinates and the exponent. WUR of (0, 4) with n = 2 uses the power
  // 0.5: modulus 2, angle 45, so about (1.41, 1.41). Only this one root is given.
  if (!Check(PointArgs(args, {2}) == 3)) return;
  int code = 0;
  const double n = formula::EvalFormula(Part(2), code);
  if (root && n == 0) return Fault();
  const auto z = ComplexOp(ArgComplex(1), {}, 5, root ? 1 / n : n);
  if (!z) return Fault();
  WriteZ(line, *z);
}

void Kpx(const std::string& args, int line) {
  const Complex z = EvalComplex(TermArgument(args));
  if (formula::vars.ScriptError) {
    ReportEvalError();
    return;
  }
  WriteZ(line, z);
}

}  // namespace

// atan covers only -90 to 90 degrees, so the quadrant decides what is added: (-1, 1) gives -45 +
// 180 = 135, and (1, -1) gives -45 + 360 = 315. The two axis tests must come last; at the origin
// both apply and the y test wins.
double PolarAngle(double x, double y) {
  double phi = 0;
  if (x > 0 && y > 0) phi = std::atan(y / x) * kDegPerRad;
  else if (x < 0 && y != 0) phi = std::atan(y / x) * kDegPerRad + 180;
  else if (x > 0 && y < 0) phi = std::atan(y / x) * kDegPerRad + 360;
  if (x == 0) phi = y > 0 ? 90 : 270;
  if (y == 0) phi = x > 0 ? 0 : 180;
  return phi;
}

double ReduceAngle(double w) { return w - 360 * std::trunc(w / 360); }

std::optional<Complex> ComplexOp(Complex a, Complex b, int op, double e) {
  Complex z;
  switch (op) {
    case 1: z = {a.re + b.re, a.im + b.im}; break;
    case 2: z = {a.re - b.re, a.im - b.im}; break;
    case 3: z = {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im}; break;
    case 4: {
      const double m = std::sqrt(b.re * b.re + b.im * b.im);
      if (m == 0) {
        formula::vars.ScriptError = true;
        return Complex{};
      }
      // Dividing twice by the modulus divides by its square: (4+2i)/(1+i) gives 6/2 = 3 and -2/2 =
      // -1, so 3-i.
      z = {(a.re * b.re + a.im * b.im) / m / m, (a.im * b.re - a.re * b.im) / m / m};
      break;
    }
    case 5: {
      const double r = std::sqrt(a.re * a.re + a.im * a.im);
      if (r == 0 && e < 0) return std::nullopt;
      // The angle is multiplied by e and the modulus raised to e: (0, 2) with e = 3 has angle 270
      // and modulus 8, giving about (0, -8).
      const double w = ReduceAngle(e * PolarAngle(a.re, a.im)) * kRadPerDeg;
      // At the origin, 0^0 counts as 1 and a positive power gives 0; negative powers have already
      // left above.
      const double m = r == 0 ? (e == 0 ? 1 : 0) : std::pow(r, e);
      z = {m * std::cos(w), m * std::sin(w)};
      break;
    }
    case 6: z = {std::sqrt(a.re * a.re + a.im * a.im), PolarAngle(a.re, a.im)}; break;
    case 7: {
      const double w = ReduceAngle(a.im) * kRadPerDeg;
      z = {a.re * std::cos(w), a.re * std::sin(w)};
      break;
    }
    default: return std::nullopt;
  }
  // Overflow and NaN from the operations above are caught here, before a result can reach a line.
  if (!Finite({z.re, z.im})) return std::nullopt;
  return z;
}

Complex EvalComplex(const std::string& term) {
  formula::vars.ScriptError = false;
  return Term(PrepareTerm(term, "(0"), 0);
}

void RegisterComplexCommands() {
  SetCommandHandler("KPX", Kpx);
  SetCommandHandler("ADD", [](const std::string& a, int l) { Binary(a, l, 1); });
  SetCommandHandler("SUB", [](const std::string& a, int l) { Binary(a, l, 2); });
  SetCommandHandler("MUL", [](const std::string& a, int l) { Binary(a, l, 3); });
  SetCommandHandler("DIV", [](const std::string& a, int l) { Binary(a, l, 4); });
  SetCommandHandler("POT", [](const std::string& a, int l) { Power(a, l, false); });
  SetCommandHandler("WUR", [](const std::string& a, int l) { Power(a, l, true); });
  SetCommandHandler("POL", [](const std::string& a, int l) { Unary(a, l, 6); });
  SetCommandHandler("BIN", [](const std::string& a, int l) { Unary(a, l, 7); });
}

}  // namespace script
