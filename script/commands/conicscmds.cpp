#include "script/commands/conicscmds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "formula/shared.h"
#include "script/commands/common.h"
#include "script/commands/linearcmds.h"
#include "script/dispatch.h"
#include "script/graphic.h"
#include "script/lines.h"
#include "script/store.h"

namespace script {
namespace {

using namespace cmd;

int ColumnOf(double x) { return WorldToPixel(x, 0).x; }

// Walks x from x0 in steps to bound (the last step clamped onto it),
// drawing each step to (x, y(x)) from the point before.
template <class Y>
void Chain(platform::Canvas& c, double x0, double y0, double step, double bound, Y y) {
  double x = x0;
  PixelPoint prev = WorldToPixel(x, y0);
  // A walk this long lies mostly far outside the square, where nothing
  // shows: there it skips ahead on the same steps and stops past the square.
  constexpr double kLongWalk = 1 << 20;
  double stopAfter = bound;
  if ((bound - x0) / step > kLongWalk) {
    const double h = std::abs(static_cast<double>(store.CoordHalf));
    const double margin = (store.PenWidth + 4) * 2 * h / std::max(1, store.GraphW);
    const double skip = std::floor((-h - margin - x0) / step) - 1;
    if (skip > 0) {
      x = x0 + skip * step;
      prev = WorldToPixel(x, y(x));
    }
    stopAfter = std::min(bound, h + margin);
  }
  do {
    x += step;
    if (x >= bound) x = bound;
    const PixelPoint p = WorldToPixel(x, y(x));
    c.MoveTo(prev.x, prev.y);
    c.LineTo(p.x, p.y);
    prev = p;
  } while (x != bound && x <= stopAfter);
}

void Trace(platform::Canvas& c, Conic kind, double a, double b, double step, double h) {
  switch (kind) {
    case Conic::Ellipse:
      for (double sign : {1.0, -1.0})
        Chain(c, -a, 0, step, a, [&](double x) { return sign * std::sqrt(a * a - x * x) * b / a; });
      break;
    case Conic::Hyperbola: {
      for (double sign : {1.0, -1.0}) {
        auto y = [&](double x) { return sign * std::sqrt(x * x - a * a) * b / a; };
        Chain(c, a, 0, step, h, y);
        Chain(c, -h, y(-h), step, -a, y);
      }
      break;
    }
    case Conic::Parabola:
      for (double sign : {1.0, -1.0})
        Chain(c, 0, 0, step, h, [&](double x) { return sign * std::sqrt(2 * a * x); });
      break;
  }
}

// ELL, HYP: two numbers; PAR: one.
void FromParameters(const std::string& args, Conic kind) {
  const int wanted = kind == Conic::Parabola ? 1 : 2;
  if (!Check(Numbers(args) == wanted)) return;
  const double a = std::abs(store.ArgValue[1]);
  const double b = kind == Conic::Parabola ? 0 : std::abs(store.ArgValue[2]);
  if (!DrawConic(kind, a, b)) Fault();
}

// EL2, HY2: u*x^2 + v*y^2 = 1 (sign -1: u*x^2 - v*y^2 = 1) through P and Q.
void ThroughTwoPoints(const std::string& args, int line, Conic kind) {
  if (!Check(PointArgs(args) == 4)) return;
  const double sign = kind == Conic::Ellipse ? 1 : -1;
  const char* none = kind == Conic::Ellipse ? "Keine Ellipse" : "Keine Hyperbel";
  const double px = store.ArgValue[1], py = store.ArgValue[2];
  const double qx = store.ArgValue[3], qy = store.ArgValue[4];
  auto& m = formula::vars.EqMatrix;
  m[1][1] = px * px, m[1][2] = sign * py * py, m[1][3] = 1;
  m[2][1] = qx * qx, m[2][2] = sign * qy * qy, m[2][3] = 1;
  store.ArgValue[1] = store.ArgValue[2] = 0;
  ResultWriter w(line);
  // No unique solution keeps ScriptError set; u or v not positive clears it.
  if (!SolveUnique(2, std::span<double>(store.ArgValue))) return w.Add(none);
  const double u = store.ArgValue[1], v = store.ArgValue[2];
  if (!(u > 0 && v > 0)) return w.Add(none);
  const double a = std::sqrt(1 / u), b = std::sqrt(1 / v);
  if (!Finite({a, b})) return Fault();
  w.Value('a', a);
  w.Value('b', b);
  if (!DrawConic(kind, a, b)) Fault();
}

void Pa1(const std::string& args, int line) {
  if (!Check(PointArgs(args) == 2)) return;
  const double x = store.ArgValue[1], y = store.ArgValue[2];
  ResultWriter w(line);
  if (!(y != 0 && x > 0)) return w.Add("Keine Parabel");
  const double p = y * y / (2 * x);
  if (!Finite({p})) return Fault();
  w.Value('p', p);
  if (!DrawConic(Conic::Parabola, p, 0)) Fault();
}

}  // namespace

bool DrawConic(Conic kind, double a, double b) {
  if (!Finite({a, b}) || a < 0 || b < 0) return false;
  const double h = std::abs(static_cast<double>(store.CoordHalf));
  double step = 0;
  switch (kind) {
    case Conic::Ellipse: {
      // One pixel column of world width; none when the ellipse fits in one.
      const int columns = ColumnOf(a) - ColumnOf(0);
      if (columns <= 0) return false;
      step = a / columns;
      break;
    }
    case Conic::Hyperbola: {
      // The vertex must lie inside the square, and b/a must be a number.
      const int columns = ColumnOf(h) - ColumnOf(a);
      if (!(a > 0 && a < h) || columns <= 0 || !Finite({b / a})) return false;
      // A tiny a would take millions of steps; at least 1/256 column each.
      step = std::max(a / columns, (h - a) / (256.0 * columns));
      break;
    }
    case Conic::Parabola: {
      const int columns = ColumnOf(h) - ColumnOf(0);
      if (columns <= 0) return false;
      step = h / columns;
      break;
    }
  }
  DrawBoth([&](platform::Canvas& c) { Trace(c, kind, a, b, step, h); });
  return true;
}

void RegisterConicCommands() {
  SetCommandHandler("ELL", [](const std::string& a, int) { FromParameters(a, Conic::Ellipse); });
  SetCommandHandler("HYP", [](const std::string& a, int) { FromParameters(a, Conic::Hyperbola); });
  SetCommandHandler("PAR", [](const std::string& a, int) { FromParameters(a, Conic::Parabola); });
  SetCommandHandler("EL2", [](const std::string& a, int l) { ThroughTwoPoints(a, l, Conic::Ellipse); });
  SetCommandHandler("HY2", [](const std::string& a, int l) { ThroughTwoPoints(a, l, Conic::Hyperbola); });
  SetCommandHandler("PA1", Pa1);
}

}  // namespace script
