#include "script/commands/intersectcmds.h"

#include <string>

#include "formula/evaluator.h"
#include "formula/numeric.h"
#include "formula/shared.h"
#include "formula/texthelpers.h"
#include "platform/dialogs.h"
#include "script/args.h"
#include "script/commands/common.h"
#include "script/commands/linearcmds.h"
#include "script/commands/plotcmds.h"
#include "script/dispatch.h"
#include "script/lines.h"
#include "script/store.h"

namespace script {
namespace {

using namespace cmd;
using formula::SubstituteVars;

double Eval(const std::string& text) { return formula::EvalFormula(text, formula::vars.EvalCode); }

// The two points of a solved quadratic along a line, or the no-meeting line.
// x is the unknown of the quadratic; the other coordinate is slope * x +
// intercept; swap writes them the other way round (a vertical chord).
void WriteMeetingPoints(int line, double slope, double intercept, bool swap) {
  const double* r = formula::vars.ResultValue;
  if (formula::vars.ScriptError) return Fault();
  ResultWriter w(line);
  if (r[0] == 0) {
    formula::vars.ScriptError = true;
    w.Add("= Keine Schnittpunkte");
    return;
  }
  const double s = slope * r[1] + intercept, t = slope * r[2] + intercept;
  if (!Finite({s, t})) return Fault();
  if (swap) {
    w.Point('S', s, r[1]);
    w.Point('T', t, r[2]);
  } else {
    w.Point('S', r[1], s);
    w.Point('T', r[2], t);
  }
}

void Nul(const std::string& args, int line) {
  const int parts = SplitArgs(args);
  const std::string f = FormulaArg(store.ArgText[1]);
  // A missing part reads as empty, not as what an earlier command left in
  // the buffer, so a short argument list fails its count check.
  auto part = [&](int i) { return i <= parts ? SubstituteVars(store.ArgText[i]) : std::string(); };
  const int count = ParseNumberList(part(2) + "," + part(3) + "," + part(4));
  const double n = RoundEven(store.ArgValue[1]);
  const double a = store.ArgValue[2], b = store.ArgValue[3];
  if (!Check(count == 3 && a < b && InRange(n, 0, 2), true)) return;
  const double x0 = formula::FindZero(f, static_cast<int>(n), a, b);
  if (formula::vars.ScriptError) {
    platform::dialogs().Message("Prozess abgebrochen !");
    return;
  }
  const double y0 = formula::EvalAtX(f, x0);
  if (!Finite({x0, y0})) return Fault();
  ResultWriter(line).Point("NEW"[static_cast<int>(n)], x0, y0);
}

void Sgg(const std::string& args, int line) {
  const int parts = SplitArgs(SubstituteVars(args));
  if (!Check(parts == 4)) return;
  const double k1 = Eval(store.ArgText[1]), d1 = Eval(store.ArgText[2]);
  const double k2 = Eval(store.ArgText[3]), d2 = Eval(store.ArgText[4]);
  auto& m = formula::vars.EqMatrix;
  m[1][1] = k1, m[1][2] = -1, m[1][3] = -d1;
  m[2][1] = k2, m[2][2] = -1, m[2][3] = -d2;
  double x[3] = {};
  ResultWriter w(line);
  if (!SolveUnique(2, x)) return w.Add("= Kein Schnittpunkt");
  w.Point('S', x[1], x[2]);
}

void Skg(const std::string& args, int line) {
  if (!Check(PointArgs(args, {2, 3, 4}) == 5)) return;
  const double mx = store.ArgValue[1], my = store.ArgValue[2];
  // Radius and line once more through the evaluator: expressions count.
  const double r = Eval(store.ArgText[2]), k = Eval(store.ArgText[3]), d = Eval(store.ArgText[4]);
  if (!Check(r > 0)) return;
  formula::SolveQuadratic(k * k + 1, 2 * d * k - 2 * mx - 2 * k * my,
                          mx * mx + my * my + d * d - 2 * d * my - r * r);
  WriteMeetingPoints(line, k, d, false);
}

void Skk(const std::string& args, int line) {
  if (!Check(PointArgs(args, {2, 4}) == 6)) return;
  const double* v = store.ArgValue;
  const double x1 = v[1], y1 = v[2], r1 = v[3], x2 = v[4], y2 = v[5], r2 = v[6];
  const bool sameCentre = x1 == x2 && y1 == y2;
  if (!Check(r1 > 0 && r2 > 0 && !sameCentre)) return;
  // In a run the check is skipped; the chord below would divide by zero.
  if (sameCentre) return Fault();
  const double q1 = x1 * x1 + y1 * y1, q2 = x2 * x2 + y2 * y2;
  if (y1 != y2) {
    // The common chord y = m*x + c in the first circle.
    const double m = (x1 - x2) / (y2 - y1);
    const double c = (r1 * r1 - r2 * r2 - q1 + q2) / (2 * (y2 - y1));
    formula::SolveQuadratic(m * m + 1, 2 * m * c - 2 * x1 - 2 * m * y1, q1 - r1 * r1 + c * c - 2 * c * y1);
    return WriteMeetingPoints(line, m, c, false);
  }
  // A vertical chord x = m*y + c, solved for y.
  const double m = (y2 - y1) / (x1 - x2);
  const double c = (q1 - r1 * r1 - q2 + r2 * r2) / (2 * (x1 - x2));
  formula::SolveQuadratic(m * m + 1, 2 * m * c - 2 * y1 - 2 * m * x1, q1 - r1 * r1 + c * c - 2 * c * x1);
  WriteMeetingPoints(line, m, c, true);
}

}  // namespace

void RegisterIntersectionCommands() {
  SetCommandHandler("NUL", Nul);
  SetCommandHandler("SGG", Sgg);
  SetCommandHandler("SKG", Skg);
  SetCommandHandler("SKK", Skk);
}

}  // namespace script
