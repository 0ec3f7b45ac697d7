#include "script/commands/circlecmds.h"

#include <algorithm>
#include <cmath>
#include <span>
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

constexpr double kDegree = M_PI / 180;
// The polygon's vertices are stored as points 1..n; the store has 100.
constexpr int kMaxVertices = kPointEntries - 1;

struct Box {
  PixelPoint a, b;
};

// The pixel box of the world rectangle centre +- (rx, ry).
Box WorldBox(double x, double y, double rx, double ry) {
  return {WorldToPixel(x - rx, y - ry), WorldToPixel(x + rx, y + ry)};
}

// Draws a figure on both images with the pen of each and no fill.
template <class F>
void Outline(F&& figure) {
  DrawBoth([&](platform::Canvas& c) {
    const platform::Brush keep = c.brush;
    c.brush.style = platform::BrushStyle::Clear;
    figure(c);
    c.brush = keep;
  });
}

// The circle about the world point with the pixel radius of r.
void DrawCircle(double x, double y, double r) {
  const PixelPoint c = WorldToPixel(x, y);
  const long long radius = static_cast<long long>(WorldToPixel(std::abs(r), 0).x) - WorldToPixel(0, 0).x;
  auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -2000000000, 2000000000)); };
  Outline([&](platform::Canvas& cv) {
    cv.Ellipse(clamp(c.x - radius), clamp(c.y - radius), clamp(c.x + radius), clamp(c.y + radius));
  });
}

void MarkAt(double x, double y) { DrawPointMark(WorldToPixel(x, y), ""); }

void Rec(const std::string& args, int) {
  if (!Check(PointArgs(args) == 4)) return;
  const PixelPoint a = WorldToPixel(store.ArgValue[1], store.ArgValue[2]);
  const PixelPoint c = WorldToPixel(store.ArgValue[3], store.ArgValue[4]);
  Outline([&](platform::Canvas& cv) { cv.Rectangle(a.x, a.y, c.x, c.y); });
}

void Krs(const std::string& args, int) {
  if (!Check(PointArgs(args, {2}) == 3)) return;
  const double x = store.ArgValue[1], y = store.ArgValue[2], r = store.ArgValue[3];
  MarkAt(x, y);
  DrawCircle(x, y, r);
}

// KRU, KRI: the circle of the triangle, its centre as the point letter.
void TriangleCircle(const std::string& args, int line, char letter,
                    bool (*find)(double, double, double, double, double, double, Circle&)) {
  if (!Check(PointArgs(args) == 6)) return;
  const double* v = store.ArgValue;
  Circle k;
  // Without a circle nothing is drawn or written, in a run too.
  if (!Check(find(v[1], v[2], v[3], v[4], v[5], v[6], k), true)) return;
  MarkAt(k.x, k.y);
  DrawCircle(k.x, k.y, k.r);
  ResultWriter w(line);
  w.Point(letter, k.x, k.y);
  w.Value('r', k.r);
}

// KSE, KBO: the sector or the arc of radius |r| from the angle v to w.
void CircleSweep(const std::string& args, int line, bool sector) {
  if (!Check(PointArgs(args, {2, 3, 4}) == 5)) return;
  const double mx = store.ArgValue[1], my = store.ArgValue[2];
  const double r = std::abs(store.ArgValue[3]);
  const double v = store.ArgValue[4] * kDegree, w = store.ArgValue[5] * kDegree;
  if (!Check(r > 0)) return;
  const double px = mx + r * std::cos(v), py = my + r * std::sin(v);
  const double qx = mx + r * std::cos(w), qy = my + r * std::sin(w);
  // In a run the buffer may hold what no check has seen.
  if (!Finite({px, py, qx, qy})) return Fault();
  const Box b = WorldBox(mx, my, r, r);
  const PixelPoint s = WorldToPixel(px, py), e = WorldToPixel(qx, qy);
  Outline([&](platform::Canvas& c) {
    if (sector) c.Pie(b.a.x, b.a.y, b.b.x, b.b.y, s.x, s.y, e.x, e.y);
    else c.Arc(b.a.x, b.a.y, b.b.x, b.b.y, s.x, s.y, e.x, e.y);
  });
  ResultWriter out(line);
  out.Point('P', px, py);
  out.Point('Q', qx, qy);
}

void Ebo(const std::string& args, int) {
  if (!Check(PointArgs(args, {2, 3, 4, 5}) == 6)) return;
  const double mx = store.ArgValue[1], my = store.ArgValue[2];
  const double a = std::abs(store.ArgValue[3]), b = std::abs(store.ArgValue[4]);
  const double v = store.ArgValue[5] * kDegree, w = store.ArgValue[6] * kDegree;
  if (!Check(a > 0)) return;
  // The end points are taken on the circle of radius a: v and w are the
  // directions from the centre.
  const Box box = WorldBox(mx, my, a, b);
  const PixelPoint s = WorldToPixel(mx + a * std::cos(v), my + a * std::sin(v));
  const PixelPoint e = WorldToPixel(mx + a * std::cos(w), my + a * std::sin(w));
  Outline([&](platform::Canvas& c) { c.Arc(box.a.x, box.a.y, box.b.x, box.b.y, s.x, s.y, e.x, e.y); });
}

// The ray point of X for the arc about M: at the height M.y +- r on the ray
// from M through X, whose angle phi comes from X.x alone.
struct RayPoint {
  double x, y;
};
RayPoint RayOf(double mx, double my, double r, double xx, double xy, double phi) {
  RayPoint p;
  p.y = xy >= my ? my + r : my - r;
  if (phi == 0) p.x = xx > mx ? 1000000 : -1000000;
  else p.x = mx + r / std::tan(phi);
  return p;
}

void Bog(const std::string& args, int) {
  if (!Check(PointArgs(args) == 6)) return;
  const double* v = store.ArgValue;
  const double mx = v[1], my = v[2], ax = v[3], ay = v[4], bx = v[5], by = v[6];
  const double r = std::hypot(ax - mx, ay - my);
  double phiA = 0, phiB = 0;
  if (r != 0) {
    // B off the circle, further from M sideways than r, has no angle; a
    // point on it may miss by rounding.
    auto cosine = [&](double x) {
      const double c = (x - mx) / r;
      return std::abs(c) > 1 && std::abs(c) <= 1 + 1e-12 ? std::copysign(1.0, c) : c;
    };
    const double ca = cosine(ax), cb = cosine(bx);
    if (!(std::abs(ca) <= 1 && std::abs(cb) <= 1)) return Fault();
    phiA = std::acos(ca);
    phiB = std::acos(cb);
  }
  const RayPoint s = RayOf(mx, my, r, ax, ay, phiA), e = RayOf(mx, my, r, bx, by, phiB);
  const Box box = WorldBox(mx, my, r, r);
  const PixelPoint ps = WorldToPixel(s.x, s.y), pe = WorldToPixel(e.x, e.y);
  Outline([&](platform::Canvas& c) { c.Arc(box.a.x, box.a.y, box.b.x, box.b.y, ps.x, ps.y, pe.x, pe.y); });
  ShowGraphic();
}

void Rve(const std::string& args, int line) {
  if (!Check(Numbers(args) == 2)) return;
  const double n = store.ArgValue[1], r = store.ArgValue[2];
  if (!Check(n > 0 && r > 0 && n <= 256)) return;
  const double k = RoundEven(n);
  // Vertices beyond the point store would have nowhere to go.
  if (!Check(k <= kMaxVertices, true)) return;
  if (k == 0) return Fault();  // 360/k
  const double alpha = 360 / k * kDegree;
  const double s2 = 2 * r * r * (1 - std::cos(alpha));
  if (!Check(s2 > 0)) return;
  const double s = std::sqrt(s2);
  if (!Finite({s})) return Fault();
  ResultWriter(line).Value('z', s);
  ShowGraphic();
  const PixelPoint start = WorldToPixel(r, 0);
  DrawBoth([&](platform::Canvas& c) { c.MoveTo(start.x, start.y); });
  for (int i = 1; i <= static_cast<int>(k); ++i) {
    const double x = r * std::cos(i * alpha), y = r * std::sin(i * alpha);
    store.Points2D[i] = {x, y};
    const PixelPoint p = WorldToPixel(x, y);
    DrawBoth([&](platform::Canvas& c) {
      c.LineTo(p.x, p.y);
      c.MoveTo(p.x, p.y);
    });
  }
}

bool Solved(std::span<double> x, Circle& out, double r) {
  out = {x[1], x[2], r};
  if (Finite({out.x, out.y, out.r}) && out.r != 0) return true;
  formula::vars.ScriptError = true;
  return false;
}

}  // namespace

bool CircumCircle(double ax, double ay, double bx, double by, double cx, double cy, Circle& out) {
  // The perpendicular bisectors of AB and BC, each through its midpoint.
  auto& m = formula::vars.EqMatrix;
  m[1][1] = bx - ax, m[1][2] = by - ay, m[1][3] = ((bx - ax) * (ax + bx) + (by - ay) * (ay + by)) / 2;
  m[2][1] = bx - cx, m[2][2] = by - cy, m[2][3] = ((bx - cx) * (bx + cx) + (by - cy) * (by + cy)) / 2;
  std::span<double> x(store.ArgValue);
  if (!SolveUnique(2, x)) return false;
  store.ArgValue[3] = std::hypot(ax - x[1], ay - x[2]);
  return Solved(x, out, store.ArgValue[3]);
}

bool InCircle(double ax, double ay, double bx, double by, double cx, double cy, Circle& out) {
  const double ab = std::hypot(bx - ax, by - ay), ac = std::hypot(cx - ax, cy - ay);
  const double bc = std::hypot(cx - bx, cy - by);
  if (!(ab > 0 && ac > 0 && bc > 0)) {
    formula::vars.ScriptError = true;
    return false;
  }
  // The angle bisectors at A and at B: directions eAB + eAC and eBA + eBC.
  const double ux = (bx - ax) / ab + (cx - ax) / ac, uy = (by - ay) / ab + (cy - ay) / ac;
  const double ebcx = (cx - bx) / bc, ebcy = (cy - by) / bc;
  const double wx = (ax - bx) / ab + ebcx, wy = (ay - by) / ab + ebcy;
  auto& m = formula::vars.EqMatrix;
  m[1][1] = uy, m[1][2] = -ux, m[1][3] = uy * ax - ux * ay;
  m[2][1] = wy, m[2][2] = -wx, m[2][3] = wy * bx - wx * by;
  std::span<double> x(store.ArgValue);
  if (!SolveUnique(2, x)) return false;
  store.ArgValue[3] = std::abs(ebcy * (x[1] - bx) - ebcx * (x[2] - by));
  return Solved(x, out, store.ArgValue[3]);
}

void RegisterFigureCommands() {
  SetCommandHandler("REC", Rec);
  SetCommandHandler("KRS", Krs);
  SetCommandHandler("KRU", [](const std::string& a, int l) { TriangleCircle(a, l, 'U', CircumCircle); });
  SetCommandHandler("KRI", [](const std::string& a, int l) { TriangleCircle(a, l, 'I', InCircle); });
  SetCommandHandler("KSE", [](const std::string& a, int l) { CircleSweep(a, l, true); });
  SetCommandHandler("KBO", [](const std::string& a, int l) { CircleSweep(a, l, false); });
  SetCommandHandler("EBO", Ebo);
  SetCommandHandler("BOG", Bog);
  SetCommandHandler("RVE", Rve);
}

}  // namespace script
