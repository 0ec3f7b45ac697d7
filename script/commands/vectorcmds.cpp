/*
 * Vector arithmetic for the plane and for space on one type, Vector3, whose z stays 0 in the
 * plane, so that Dot and Length serve both. Most commands take the dimension from the number of
 * values read, fetch vectors with ArgVector, and refuse a result that is not finite before writing
 * it. VEK instead evaluates a whole term: EvalVector clears the error flag, PrepareTerm rewrites
 * the signs, and Term splits the text recursively. Errors inside a term travel through
 * ScriptError, not through the returned vector.
 */
#include "script/commands/vectorcmds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "formula/evaluator.h"
#include "formula/numeric.h"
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

Vector3 Arg(int i, int dims) { return ArgVector(i, dims); }

// 2 or 3 by the count of values, 0 for any other count.
int DimsOf(int count, int plane, int space) { return count == plane ? 2 : count == space ? 3 : 0; }

void WritePoint(ResultWriter& w, char name, Vector3 v, int dims) {
  if (dims == 3) w.Point(name, v.x, v.y, v.z);
  else w.Point(name, v.x, v.y);
}

Vector3 Scaled(Vector3 a, double k) { return {k * a.x, k * a.y, k * a.z}; }

bool FiniteVector(Vector3 v) { return Finite({v.x, v.y, v.z}); }

// --- The term evaluator ---

struct TermState {
  // Selects the point table for the letters and whether "#" is an operator.
  int dims = 2;
  bool evaluated = false;  // a formula was evaluated (a "*" side)
};

// The zero vector lets the recursion finish normally, so a caller must look at ScriptError to tell
// a failure from a true zero.
Vector3 Failed() {
  formula::vars.ScriptError = true;
  return {};
}

// Splits at the weakest operator first and at its rightmost place, so A-B-C becomes (A-B)-C. "#"
// is weaker than "+": A+B#C is the cross product of A+B with C. In the plane "#" is not searched
// for, and a piece such as A#B ends in Failed.
Vector3 Term(const std::string& t, TermState& s, int depth) {
  if (depth > kMaxTermDepth) return Failed();
  const char* ops = s.dims == 3 ? "#+-*" : "+-*";
  for (const char* op = ops; *op; ++op) {
    const int pos = OperatorPos(*op, t);
    if (pos == 0) continue;
    const std::string l = LeftOfOperator(t, pos), r = RightOfOperator(t, pos);
    Vector3 v;
    if (*op == '*') {
      // The side that is the number: a letter in a formula is a number
      // variable, so 2*A works only while a is 0.
      int& code = formula::vars.EvalCode;
      const double vl = formula::EvalFormula(l, code);
      const double vr = formula::EvalFormula(r, code);
      s.evaluated = true;
      // The left side is the factor only when it is nonzero and the right side gives 0. Otherwise
      // the right value scales the left side, as in A*3.
      v = vl != 0 && vr == 0 ? Scaled(Term(r, s, depth + 1), vl) : Scaled(Term(l, s, depth + 1), vr);
    } else {
      const Vector3 a = Term(l, s, depth + 1), b = Term(r, s, depth + 1);
      if (*op == '#') v = Cross(a, b);
      else if (*op == '+') v = {a.x + b.x, a.y + b.y, a.z + b.z};
      else v = {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    // Sums and products can overflow, so each level tests its own result.
    return FiniteVector(v) ? v : Failed();
  }
  // No operator is left outside brackets here, so (A+B) loses its outer characters and A+B is
  // evaluated one level deeper. A lone "(" leaves an empty text, which fails below.
  if (!t.empty() && t[0] == '(') return Term(t.size() >= 2 ? t.substr(1, t.size() - 2) : std::string(), s, depth + 1);
  const unsigned char c = t.empty() ? 0 : static_cast<unsigned char>(t[0]);
  if (t.size() == 1 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
    const int i = PointIndex(t[0]);
    if (s.dims == 3) return {store.Points3D[i].X, store.Points3D[i].Y, store.Points3D[i].Z};
    return {store.Points2D[i].X, store.Points2D[i].Y, 0};
  }
  return Failed();  // a number or a longer name is no vector
}

// --- The commands ---

int Dims() { return store.Point3DMode ? 3 : 2; }

void Vek(const std::string& args, int line) {
  const std::string term = TermArgument(args);
  // A term has no count of values to go by, so the point mode sets the dimension.
  const int dims = Dims();
  const Vector3 v = EvalVector(term, dims);
  // A factor that failed gives the zero vector.
  if (term.find('*') != std::string::npos && v.x == 0 && v.y == 0 && v.z == 0) formula::vars.ScriptError = true;
  // EvalVector resets the flag at its start, so an error seen here comes from this term or from
  // the test above.
  if (formula::vars.ScriptError) {
    ReportEvalError();
    return;
  }
  ResultWriter w(line);
  WritePoint(w, 'Z', v, dims);
}

// VSU and VDI.
void SumOrDifference(const std::string& args, int line, int sign) {
  const int dims = DimsOf(ModePointArgs(args), 4, 6);
  if (!Check(dims != 0)) return;
  ResultWriter w(line);
  // Check can let a wrong count through; the line then names Z without coordinates.
  if (dims == 0) return w.Add("= Z");
  const Vector3 a = Arg(1, dims), b = Arg(2, dims);
  const Vector3 v{a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z};
  if (!FiniteVector(v)) return Fault();
  WritePoint(w, 'Z', v, dims);
}

void Vfa(const std::string& args, int line) {
  // Three values are a plane vector and the factor, four a space vector and the factor. (1, 2)
  // with factor 3 gives (3, 6).
  const int dims = DimsOf(ModePointArgs(args, {2}), 3, 4);
  if (!Check(dims != 0)) return;
  ResultWriter w(line);
  if (dims == 0) return w.Add("= Z");
  int code = 0;
  const double k = formula::EvalFormula(Part(2), code);
  const Vector3 v = Scaled(Arg(1, dims), k);
  if (!FiniteVector(v)) return Fault();
  WritePoint(w, 'Z', v, dims);
}

// The angle between two vectors in radians; 0 when one of them is 0. The
// quotient of nearly parallel vectors can pass 1 by rounding: held to [-1, 1].
double AngleBetween(Vector3 a, Vector3 b) {
  const double m = Length(a) * Length(b);
  if (m == 0) return 0;
  return std::acos(std::clamp(Dot(a, b) / m, -1.0, 1.0));
}

// VSK, VWI and VFL: two vectors to one number, 0 for a wrong count in a run.
template <class F>
void PairNumber(const std::string& args, int line, F&& f) {
  const int dims = DimsOf(ModePointArgs(args), 4, 6);
  if (!Check(dims != 0)) return;
  const double z = dims == 0 ? 0 : f(Arg(1, dims), Arg(2, dims));
  if (!Finite({z})) return Fault();
  ResultWriter(line).Value('z', z);
}

void Vle(const std::string& args, int line) {
  const int count = ModePointArgs(args);
  if (!Check(DimsOf(count, 2, 3) != 0)) return;
  const double z = Length(Arg(1, count == 2 ? 2 : 3));
  if (!Finite({z})) return Fault();
  ResultWriter(line).Value('z', z);
}

void Vev(const std::string& args, int line) {
  const int dims = DimsOf(ModePointArgs(args), 2, 3);
  if (!Check(dims != 0)) return;
  ResultWriter w(line);
  if (dims == 0) return w.Add("= Z");
  const Vector3 a = Arg(1, dims);
  const double m = Length(a);
  // The zero vector has no direction and stays zero, which also avoids dividing by 0. (3, 4) has
  // length 5 and gives (0.6, 0.8).
  const Vector3 e = m == 0 ? Vector3{} : Scaled(a, 1 / m);
  if (!FiniteVector(e)) return Fault();
  WritePoint(w, 'Z', e, dims);
}

void Vnv(const std::string& args, int line) {
  const int dims = DimsOf(ModePointArgs(args), 2, 3);
  if (!Check(dims != 0) || dims == 0) return;
  const Vector3 a = Arg(1, dims);
  ResultWriter w(line);
  // A quarter turn: (3, 4) gives (4, -3), and the products 12 and -12 cancel.
  if (dims == 2) return WritePoint(w, 'Z', {a.y, -a.x, 0}, 2);
  // P and Q are at right angles to the vector and to each other. For (1, 2, 3), P is (2, -1, 0)
  // and Q is (3, 6, -5): 3 + 12 - 15 = 0 and 6 - 6 = 0.
  const Vector3 q{a.x * a.z, a.y * a.z, -(a.x * a.x + a.y * a.y)};
  if (!FiniteVector(q)) return Fault();
  WritePoint(w, 'P', {a.y, -a.x, 0}, 3);
  WritePoint(w, 'Q', q, 3);
}

void Vpr(const std::string& args, int line) {
  // Six values are needed, as a cross product exists only for space vectors.
  if (!Check(ModePointArgs(args) == 6)) return;
  const Vector3 z = Cross(Arg(1, 3), Arg(2, 3));
  if (!FiniteVector(z)) return Fault();
  ResultWriter w(line);
  WritePoint(w, 'Z', z, 3);
  double p[3] = {z.x, z.y, z.z};
  // Parallel whole-number vectors: nothing to reduce by.
  if (!ReduceWholeNumbers(p)) return Fault();
  WritePoint(w, 'P', {p[0], p[1], p[2]}, 3);
}

void Vol(const std::string& args, int line) {
  if (!store.Point3DMode) return;
  if (!Check(ModePointArgs(args) == 9)) return;
  // The triple product keeps its sign: edges of 1, 2 and 3 along the axes give 6, and exchanging
  // two of them gives -6.
  const double z = Dot(Cross(Arg(1, 3), Arg(2, 3)), Arg(3, 3));
  if (!Finite({z})) return Fault();
  ResultWriter(line).Value('z', z);
}

}  // namespace

Vector3 ArgVector(int i, int dims) {
  // ArgValue counts from 1. For the second space vector the offset is 3, so v[1] to v[3] are
  // values 4 to 6.
  const double* v = store.ArgValue + dims * (i - 1);
  return {v[1], v[2], dims == 3 ? v[3] : 0};
}

Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, -(a.x * b.z - a.z * b.x), a.x * b.y - a.y * b.x};
}

double Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The squares can overflow to infinity, which callers catch with their finite test.
double Length(Vector3 a) { return std::sqrt(Dot(a, a)); }

// False means that the divisor is 0, from zeros alone or an empty span. Values that are fractional
// or too large return true and stay as they are. The bound keeps the casts to 64 bits defined, and
// its negated test also catches a NaN.
bool ReduceWholeNumbers(std::span<double> values) {
  constexpr double kBound = 9223372036854775808.0;  // 2^63
  for (double v : values)
    if (!(std::abs(v) < kBound) || v != std::trunc(v)) return true;
  // The divisor is computed on its own: it leaves the script's error flag alone.
  const bool flag = formula::vars.ScriptError;
  std::int64_t g = values.empty() ? 0 : static_cast<std::int64_t>(values[0]);
  for (size_t i = 1; i < values.size(); ++i) g = formula::Gcd(g, static_cast<std::int64_t>(values[i]));
  formula::vars.ScriptError = flag;
  if (g == 0) return false;
  for (double& v : values) v = static_cast<double>(static_cast<std::int64_t>(v) / g);
  return true;
}

Vector3 EvalVector(const std::string& term, int dims) {
  formula::vars.ScriptError = false;
  TermState s;
  s.dims = dims;
  const Vector3 v = Term(PrepareTerm(term, "("), s, 0);
  const int code = formula::vars.EvalCode;
  // EvalCode is shared and keeps the result of earlier evaluations, so it counts only if this term
  // evaluated a formula.
  if (s.evaluated && !(code >= 1 && code <= 3)) formula::vars.ScriptError = true;
  return v;
}

void RegisterVectorCommands() {
  SetCommandHandler("VEK", Vek);
  SetCommandHandler("VSU", [](const std::string& a, int l) { SumOrDifference(a, l, 1); });
  SetCommandHandler("VDI", [](const std::string& a, int l) { SumOrDifference(a, l, -1); });
  SetCommandHandler("VFA", Vfa);
  SetCommandHandler("VPR", Vpr);
  SetCommandHandler("VSK", [](const std::string& a, int l) { PairNumber(a, l, Dot); });
  SetCommandHandler("VLE", Vle);
  SetCommandHandler("VWI", [](const std::string& a, int l) {
    PairNumber(a, l, [](Vector3 u, Vector3 v) { return AngleBetween(u, v) * kDegPerRad; });
  });
  SetCommandHandler("VFL", [](const std::string& a, int l) {
    // The area of the parallelogram on the two vectors: (3, 0) and (0, 2) give 3 * 2 * sin 90° =
    // 6. The sine takes the angle in radians, so it is not converted as for VWI.
    PairNumber(a, l, [](Vector3 u, Vector3 v) { return Length(u) * Length(v) * std::sin(AngleBetween(u, v)); });
  });
  SetCommandHandler("VOL", Vol);
  SetCommandHandler("VEV", Vev);
  SetCommandHandler("VNV", Vnv);
}

}  // namespace script
