/*
 * Turns straight-line commands into drawings and result lines. The handlers parse their numbers
 * into the shared buffer store.ArgValue, test the count, work out a slope k and an intercept d,
 * and then draw and write through a ResultWriter. A line parallel to the y axis has no finite
 * slope, so it takes its own branch before or instead of the division. Slopes and intercepts pass
 * a Finite test before the line is drawn, so an overflow ends in Fault.
 */
#include "script/commands/linecmds.h"

#include <cmath>
#include <string>

#include "formula/numeric.h"
#include "formula/texthelpers.h"
#include "platform/dialogs.h"
#include "script/args.h"
#include "script/commands/common.h"
#include "script/commands/planepoints.h"
#include "script/commands/plotcmds.h"
#include "script/dispatch.h"
#include "script/graphic.h"
#include "script/lines.h"
#include "script/store.h"

namespace script {
namespace {

using namespace cmd;

// Numbers start at index 1. The next parse overwrites them, so handlers copy what they need into
// locals.
const double* V() { return store.ArgValue; }

// The absolute value keeps segment ends running from negative to positive even when CoordHalf is
// negative.
double Half() { return std::abs(static_cast<double>(store.CoordHalf)); }

void Mark(double x, double y, const std::string& label) { DrawPointMark(WorldToPixel(x, y), label); }

// The touching point T: marked, stored and written.
void TouchingPoint(ResultWriter& w, double x, double y) {
  // The mark, the stored point T and the written line must carry the same coordinates; an earlier
  // T is replaced.
  Mark(x, y, "T");
  store.Points2D[PointIndex('T')] = {x, y};
  w.Point('T', x, y);
}

// The tangent's lines with the touching point between equation and slope.
void Tangent(ResultWriter& w, double k, double d, double tx, double ty) {
  w.Equation(k, d);
  PlotStraightLine(k, d);
  TouchingPoint(w, tx, ty);
  w.SlopeIntercept(k, d);
}

void VerticalTangent(ResultWriter& w, double tx, double ty) {
  w.VerticalEquation(tx);
  TouchingPoint(w, tx, ty);
  DrawVerticalLine(tx);
  w.VerticalSlopeIntercept();
}

void Ger(const std::string& args, int line) {
  if (!Check(PointArgs(args) == 4)) return;
  const double a1 = V()[1], a2 = V()[2], b1 = V()[3], b2 = V()[4];
  ResultWriter w(line);
  if (b1 == a1) {
    Mark(a1, a2, "");
    Mark(b1, b2, "");
    DrawVerticalLine(a1);
    w.VerticalLine(a1);
    return;
  }
  // For A(1,1) and B(3,5) this gives k = 4 / 2 = 2 and d = 1 - 2 = -1.
  const double k = (b2 - a2) / (b1 - a1);
  const double d = a2 - k * a1;
  if (!Finite({k, d})) return Fault();
  Mark(a1, a2, "");
  Mark(b1, b2, "");
  PlotStraightLine(k, d);
  w.StraightLine(k, d);
}

void Lot(const std::string& args, int line) {
  if (!Check(PointArgs(args) == 6)) return;
  const double a1 = V()[1], a2 = V()[2], b1 = V()[3], b2 = V()[4], c1 = V()[5], c2 = V()[6];
  ResultWriter w(line);
  if (c2 == b2) {
    // The line BC is horizontal, the perpendicular vertical.
    const double z = Distance({a1, a2}, {a1, b2});
    Mark(a1, a2, "");
    DrawVerticalLine(a1);
    w.VerticalLine(a1);
    w.Point('S', a1, b2);
    w.Value('z', z);
    return;
  }
  // The negative reciprocal of the slope of BC. For A(0,4), B(0,0), C(2,2): k = -2 / 2 = -1 and d
  // = 4.
  const double k = (b1 - c1) / (c2 - b2);
  const double d = a2 - k * a1;
  // This foot holds when BC is vertical: k is then 0 and the perpendicular runs level through A.
  double sx = b1, sy = a2;
  if (c1 != b1) {
    const double kg = (c2 - b2) / (c1 - b1);
    const double dg = b2 - kg * b1;
    // Both lines set equal. The slopes have opposite signs, so the divisor is not zero; the
    // example gives (4 - 0) / (1 + 1) = 2, foot (2,2).
    sx = (d - dg) / (kg - k);
    sy = dg + kg * sx;
  }
  const double z = Distance({a1, a2}, {sx, sy});
  if (!Finite({k, d, sx, sy, z})) return Fault();
  Mark(a1, a2, "");
  PlotStraightLine(k, d);
  w.StraightLine(k, d);
  w.Point('S', sx, sy);
  w.Value('z', z);
}

void Gwg(const std::string& args, int line) {
  const int n = PointArgs(args, {3});
  if (!Check(n == 5 && V()[5] != 0)) return;
  const double a1 = V()[1], a2 = V()[2], b1 = V()[3], b2 = V()[4], w = V()[5];
  // Angles are in degrees. A vertical segment is set to 90 directly, because its slope would
  // divide by zero.
  const double alpha = b1 == a1 ? 90 : std::atan((b2 - a2) / (b1 - a1)) * kDegPerRad;
  const double beta = alpha + w;
  ResultWriter out(line);
  const double h = Half();
  if (beta == 90) {
    DrawVerticalLine(a1);
    out.VerticalEquation(a1, 'X');
    out.VerticalSlopeIntercept();
    return;
  }
  // A(1,2), B(4,2) and w = 45 give beta = 45, so k is about 1 and d about 1.
  const double k = std::tan(beta * kRadPerDeg);
  const double d = a2 - k * a1;
  if (!Finite({k, d})) return Fault();
  DrawSegmentOnBoth({-h, -h * k + d}, {h, h * k + d});
  out.Equation(k, d, 'X');
  out.SlopeIntercept(k, d);
}

// TKP and TNG: the function of part 1 ("FUNTEX1" and "FUNTEX2" stand for
// the text variables) and the numbers of all further parts, so that a
// number too many is a wrong count.
std::string FunctionAndNumbers(const std::string& args, int& count) {
  // The split comes first, since the formula and the numbers are both taken from its parts.
  const int parts = SplitArgs(args);
  const std::string f = FormulaArg(Part(1));
  count = NumbersOfParts(2, parts);
  return f;
}

void Tkp(const std::string& args, int line) {
  int count = 0;
  const std::string f = FunctionAndNumbers(args, count);
  if (!Check(count == 1, true)) return;
  const double a = V()[1];
  const double k = formula::NthDerivative(f, 1, a);
  ResultWriter w(line);
  // Has to stand before MethodOk, which can end the command; outside a run a huge slope goes on to
  // that check.
  if (store.ScriptRunning && std::abs(k) >= 1e18) {
    // No value around a: the vertical form, with the flag left set.
    VerticalTangent(w, a, formula::EvalAtX(f, a));
    return;
  }
  if (!MethodOk()) return;
  const double y0 = formula::EvalAtX(f, a);
  // For x^2 at a = 3: k = 6, y0 = 9, so d = 9 - 18 = -9.
  const double d = y0 - k * a;
  if (!Finite({k, d})) return Fault();
  Tangent(w, k, d, a, y0);
}

void Tng(const std::string& args, int line) {
  int count = 0;
  const std::string f = FunctionAndNumbers(args, count);
  // Here d is the upper end of the interval, not an intercept; the intercept below is dl.
  const double a = V()[1], b = V()[2], c = V()[3], d = V()[4];
  if (!Check(count == 4 && d > c, true)) return;
  if (!store.ScriptRunning) {
    Mark(a, b, "P");
    store.Points2D[PointIndex('P')] = {a, b};
  }
  const formula::Point t = formula::FindTangentPoint(f, a, b, c, d);
  if (formula::vars.ScriptError) {
    platform::dialogs().Message("Prozess abgebrochen !");
    return;
  }
  ResultWriter w(line);
  // The point straight above or below T would make the slope divide by zero. Otherwise, P(0,-1)
  // and T(1,1) give k = -2 / -1 = 2 and dl = -1.
  if (a == t.x) return VerticalTangent(w, t.x, t.y);
  const double k = (b - t.y) / (a - t.x);
  const double dl = b - k * a;
  if (!Finite({k, dl})) return Fault();
  Tangent(w, k, dl, t.x, t.y);
}

}  // namespace

// The sign of d is not merged into the operator: a negative intercept follows the plus sign, so
// the formula reader must accept a signed number there.
void PlotStraightLine(double k, double d) { PlotFunction(NumberText(k) + " * x + " + NumberText(d)); }

void DrawVerticalLine(double x0) { DrawSegmentOnBoth({x0, -Half()}, {x0, Half()}); }

void RegisterLineCommands() {
  SetCommandHandler("GER", Ger);
  SetCommandHandler("LOT", Lot);
  SetCommandHandler("GWG", Gwg);
  SetCommandHandler("TKP", Tkp);
  SetCommandHandler("TNG", Tng);
}

}  // namespace script
