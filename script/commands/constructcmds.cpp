/*
 * Computes plane constructions from points in the shared ArgValue buffer, then writes result
 * lines, draws on both images or does both. Lines are handled as y = k*x + d, with a branch of
 * their own where they are vertical and have no slope. Points are computed in world coordinates
 * and turned into pixels only for drawing. WIB and PFL change the font or pen of both canvases for
 * a moment and must reach their restoring lines once they have done so, while LIB leaves its font
 * colour in place.
 */
#include "script/commands/constructcmds.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "formula/numeric.h"
#include "formula/shared.h"
#include "formula/texthelpers.h"
#include "platform/dialogs.h"
#include "script/args.h"
#include "script/commands/common.h"
#include "script/commands/linecmds.h"
#include "script/commands/planepoints.h"
#include "script/commands/plotcmds.h"
#include "script/commands/textcmds.h"
#include "script/commands/vectorcmds.h"
#include "script/dispatch.h"
#include "script/graphic.h"
#include "script/lines.h"
#include "script/store.h"

namespace script {
namespace {

using namespace cmd;

Point2D ArgPoint(int i) { return {store.ArgValue[2 * i - 1], store.ArgValue[2 * i]}; }

// The meeting point is the zero of f2 - f1 between a and b. It is also stored as point S, so later
// commands can use it by name.
void Sff(const std::string& args, int line) {
  const int parts = SplitArgs(args);
  const std::string f1 = FormulaArg(Part(1)), f2 = FormulaArg(Part(2));
  // Only the parts from the third on are read as numbers; the first two are the formulas.
  const int count = NumbersOfParts(3, parts);
  const double a = store.ArgValue[1], b = store.ArgValue[2];
  // An "always" check: without two ordered bounds there is no interval to search, so the command
  // stops in a running script too.
  if (!Check(count == 2 && b > a, true)) return;
  // The brackets keep the whole of f1 subtracted: x*x and x+1 give (x*x)-(x+1).
  const double x = formula::FindZero("(" + f2 + ")-(" + f1 + ")", 0, a, b);
  if (formula::vars.ScriptError) {
    platform::dialogs().Message("Prozess abgebrochen !");
    return;
  }
  const double y = formula::EvalAtX(f2, x);
  if (!Finite({x, y})) return Fault();
  ResultWriter(line).Point('S', x, y);
  DrawPointMark(WorldToPixel(x, y), "S");
  store.Points2D[PointIndex('S')] = {x, y};
}

// The slope is the negative reciprocal of that of AB. For A = (0, 0) and B = (4, 2) it is k = -4/2
// = -2; through M = (2, 1) that gives d = 5.
void Ssm(const std::string& args, int line) {
  if (!Check(PointArgs(args) == 4)) return;
  const Point2D a = ArgPoint(1), b = ArgPoint(2);
  const Point2D m{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
  if (!Finite({m.X, m.Y})) return Fault();
  ResultWriter w(line);
  // A level AB has a vertical bisector, for which the slope below would divide by zero. Two equal
  // points also end here.
  if (b.Y == a.Y) {
    DrawPointMark(WorldToPixel(m.X, m.Y), "");
    DrawVerticalLine(m.X);
    w.VerticalLine(m.X);
    w.Point('Z', m.X, a.Y);
    return;
  }
  const double k = (a.X - b.X) / (b.Y - a.Y);
  const double d = m.Y - k * m.X;
  // Where the bisector meets AB: M up to rounding.
  Point2D z{a.X, m.Y};
  // With AB vertical, kg would divide by zero, so z keeps its starting value.
  if (b.X != a.X) {
    const double kg = (b.Y - a.Y) / (b.X - a.X);
    const double dg = a.Y - kg * a.X;
    // Comes from setting kg*x + dg equal to k*x + d. The slopes have opposite signs, so the
    // divisor does not cancel to 0. In the example above, 5 / 2.5 = 2.
    z.X = -(dg - d) / (kg - k);
    z.Y = kg * z.X + dg;
  }
  if (!Finite({k, d, z.X, z.Y})) return Fault();
  DrawPointMark(WorldToPixel(m.X, m.Y), "");
  PlotStraightLine(k, d);
  w.StraightLine(k, d);
  w.Point('Z', z.X, z.Y);
}

// The sum of the unit vectors from b towards a and towards c; nullopt when
// a or c lies on b.
std::optional<Point2D> BisectorDirection(Point2D a, Point2D b, Point2D c) {
  const double ba = Distance(b, a), bc = Distance(b, c);
  if (ba == 0 || bc == 0) return std::nullopt;
  // Unit vectors make both sides count alike, however far away a and c are: from b = (0, 0), the
  // points (3, 0) and (0, 5) give (1, 1).
  const Point2D u{(a.X - b.X) / ba + (c.X - b.X) / bc, (a.Y - b.Y) / ba + (c.Y - b.Y) / bc};
  if (!Finite({u.X, u.Y})) return std::nullopt;
  return u;
}

// The second of the three points is the vertex, and the bisector is drawn as a full line through
// it.
void Sym(const std::string& args, int line) {
  if (!Check(PointArgs(args) == 6)) return;
  const Point2D b = ArgPoint(2);
  const auto dir = BisectorDirection(ArgPoint(1), b, ArgPoint(3));
  if (!dir) return Fault();
  const Point2D u = *dir;
  ResultWriter w(line);
  if (u.X == 0) {
    DrawVerticalLine(b.X);
    w.VerticalLine(b.X);
    return;
  }
  const double k = u.Y / u.X;
  const double d = b.Y - k * b.X;
  if (!Finite({k, d})) return Fault();
  PlotStraightLine(k, d);
  w.StraightLine(k, d);
}

// HAP and SWP: the mean of n points, in space while Point3DMode is set.
void MeanPoint(const std::string& args, int line, int n) {
  const int dims = store.Point3DMode ? 3 : 2;
  // The wanted count follows the mode: three points take 6 values in the plane and 9 in space.
  if (!Check(ModePointArgs(args) == n * dims)) return;
  Vector3 sum;
  for (int i = 1; i <= n; ++i) {
    const Vector3 p = ArgVector(i, dims);
    sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
  }
  const Vector3 z{sum.x / n, sum.y / n, sum.z / n};
  if (!Finite({z.x, z.y, z.z})) return Fault();
  ResultWriter w(line);
  if (dims == 3) w.Point('Z', z.x, z.y, z.z);
  else w.Point('Z', z.x, z.y);
}

void Lib(const std::string& args, int) {
  const int count = PointArgs(args);
  // Two points make four values. The label part is read as an argument too and adds to the count,
  // hence the range up to 6.
  if (!Check(count >= 4 && count <= 6)) return;
  const Point2D a = ArgPoint(1), b = ArgPoint(2);
  const PixelPoint p = WorldToPixel((a.X + b.X) / 2, (a.Y + b.Y) / 2);
  const std::string text = formula::LowerText(Part(3));
  // In the pen colour, which stays the font colour afterwards.
  HostCanvas().font.color = store.PenColor;
  ShowCanvas().font.color = store.PenColor;
  if (!text.empty()) DrawBoth([&](platform::Canvas& c) { WriteBoxedText(c, p.x, p.y, text); });
}

void Wib(const std::string& args, int) {
  const int count = PointArgs(args, {4});
  const double r = std::abs(store.ArgValue[7]);
  // Three points fill entries 1 to 6 and the radius entry 7; the label part adds the rest.
  if (!Check(count >= 8 && count <= 10)) return;
  if (!Check(r > 0)) return;
  const Point2D b = ArgPoint(2);
  const auto u = BisectorDirection(ArgPoint(1), b, ArgPoint(3));
  if (!u) return Fault();
  // u is a sum of two unit vectors, not a unit vector itself: with sides at right angles, r = 1
  // puts the label about 1.41 from the vertex.
  const double px = b.X + r * u->X, py = b.Y + r * u->Y;
  if (!Finite({px, py})) return Fault();
  PixelPoint p = WorldToPixel(px, py);
  // Shifted after the conversion, so the offset is the same number of pixels at any scale.
  p.x -= 5;
  p.y -= 10;
  // Symbol turns the Latin letters into Greek ones: "a" is alpha.
  const std::string kept = HostCanvas().font.name;
  HostCanvas().font.name = "Symbol";
  ShowCanvas().font.name = "Symbol";
  const std::string text = formula::LowerText(Part(5));
  if (!text.empty()) DrawBoth([&](platform::Canvas& c) { WriteGraphicText(c, p.x, p.y, text); });
  HostCanvas().font.name = kept;
  ShowCanvas().font.name = kept;
}

void Pfl(const std::string& args, int) {
  if (!Check(PointArgs(args, {3}) == 6)) return;
  const Point2D a = ArgPoint(1), b = ArgPoint(2);
  const double d = store.ArgValue[5], f = store.ArgValue[6];
  ShowGraphic();
  // A pen wider than the square paints nothing more.
  const double widest = 2.0 * std::max({store.GraphW, store.GraphH, 1});
  const int width = static_cast<int>(std::clamp(RoundEven(d), 0.0, widest));
  const double code = RoundEven(f);
  // Codes outside the table draw in black.
  const platform::Rgb color = InRange(code, 0, 8) ? CodeColor(static_cast<int>(code)) : platform::kBlack;

  constexpr double q = 0.1;
  // The head starts at 90% of the shaft and reaches 5% of its length to each side: from (0, 0) to
  // (10, 0), h is (9, 0) and the barbs start at (9, 0.5) and (9, -0.5).
  const double tx = (b.X - a.X) * q / 2, ty = (b.Y - a.Y) * q / 2;
  const Point2D h{a.X + (1 - q) * (b.X - a.X), a.Y + (1 - q) * (b.Y - a.Y)};
  const WorldPoint w1{h.X - ty, h.Y + tx}, w2{h.X + ty, h.Y - tx}, tip{b.X, b.Y};
  // Has to come before the pens are changed, since a return after that would leave them changed.
  if (!Finite({w1.x, w1.y, w2.x, w2.y})) return Fault();

  const platform::Pen kept = HostCanvas().pen;
  for (platform::Canvas* c : {&HostCanvas(), &ShowCanvas()}) {
    c->pen.mode = platform::PenMode::NotXor;
    c->pen.color = color;
    c->pen.width = width;
  }
  DrawSegmentOnBoth({a.X, a.Y}, tip);
  DrawSegmentOnBoth(w1, tip);
  DrawSegmentOnBoth(w2, tip);
  for (platform::Canvas* c : {&HostCanvas(), &ShowCanvas()}) {
    // Both canvases get the host's former colour and width; the mode is set to Copy whatever it
    // was before.
    c->pen.color = kept.color;
    c->pen.width = kept.width;
    c->pen.mode = platform::PenMode::Copy;
  }
}

void Mld(const std::string&, int) {
  platform::dialogs().Message(
      "Wenn keine Anzeige von Mathematiksymbolen,\r"
      "dann den Zeichensatz \"linedraw.ttf\" nach  \r"
      "C:\\WINDOWS\\FONT kopieren und installieren.");
}

}  // namespace

void RegisterConstructionCommands() {
  SetCommandHandler("SFF", Sff);
  SetCommandHandler("SSM", Ssm);
  SetCommandHandler("SYM", Sym);
  SetCommandHandler("HAP", [](const std::string& a, int l) { MeanPoint(a, l, 2); });
  SetCommandHandler("SWP", [](const std::string& a, int l) { MeanPoint(a, l, 3); });
  SetCommandHandler("LIB", Lib);
  SetCommandHandler("WIB", Wib);
  SetCommandHandler("PFL", Pfl);
  SetCommandHandler("MLD", Mld);
}

}  // namespace script
