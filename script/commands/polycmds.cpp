#include "script/commands/polycmds.h"

#include <iterator>
#include <string>
#include <vector>

#include "script/args.h"
#include "script/commands/common.h"
#include "script/commands/planepoints.h"
#include "script/dispatch.h"
#include "script/graphic.h"
#include "script/lines.h"
#include "script/store.h"

namespace script {
namespace {

using namespace cmd;

enum class Map { Shift, Rotate, Reflect, Stretch };

Point2D ArgPoint(int first) { return {store.ArgValue[first], store.ArgValue[first + 1]}; }

// The image of p under the map whose arguments stand in ArgValue from first
// on: a, b / Z, w / A, B / Z, k. The polyline reflection names its axis
// the other way round (U, V for the line through V and U).
Point2D MapPoint(Map map, Point2D p, int first, bool axisReversed = false) {
  const double* v = store.ArgValue;
  switch (map) {
    case Map::Shift: return ShiftPoint(p, v[first], v[first + 1]);
    case Map::Rotate: return RotatePoint(p, ArgPoint(first), v[first + 2]);
    case Map::Reflect:
      if (axisReversed) return ReflectPoint(p, ArgPoint(first + 2), ArgPoint(first));
      return ReflectPoint(p, ArgPoint(first), ArgPoint(first + 2));
    case Map::Stretch: return ScalePoint(p, ArgPoint(first), v[first + 2]);
  }
  return p;
}

// The map's arguments into ArgValue, from part first on (2 after the point
// of SCH, DRE, SPI, STR; 1 for the polyline maps); the count and the count
// needed. The shift of a polyline takes plain numbers.
int MapArgs(Map map, const std::string& args, int first, int& need) {
  need = first == 1 ? 0 : 2;
  switch (map) {
    case Map::Shift: need += 2; return first == 1 ? Numbers(args) : PointArgs(args, {2, 3});
    case Map::Rotate: need += 3; return PointArgs(args, {first + 1});
    case Map::Reflect: need += 4; return PointArgs(args);
    case Map::Stretch: need += 3; return PointArgs(args, {first + 1});
  }
  return 0;
}

// SCH(P,a,b), DRE(P,Z,w), SPI(P,A,B), STR(P,Z,k): the point line of P.
void OnePoint(Map map, const std::string& args, int line) {
  int need = 0;
  const int n = MapArgs(map, args, 2, need);
  if (!Check(n == need)) return;
  const Point2D q = MapPoint(map, ArgPoint(1), 3);
  if (!Finite({q.X, q.Y})) return Fault();
  ShowGraphic();
  ResultWriter(line).Point('P', q.X, q.Y);
}

void ChainOnBoth(const std::vector<PixelPoint>& points) {
  if (points.empty()) return;
  DrawBoth([&](platform::Canvas& c) {
    c.MoveTo(points[0].x, points[0].y);
    for (const PixelPoint& p : points) {
      c.LineTo(p.x, p.y);
      c.MoveTo(p.x, p.y);
    }
  });
}

void Lin(const std::string& args) {
  const int n = PointArgs(args);
  // Refused in a run too: an odd count would take a coordinate nobody gave.
  if (!Check(n > 0 && n % 2 == 0, true)) return;
  double* kept = formula::vars.ResultValue;
  kept[0] = n;
  std::vector<PixelPoint> pixels;
  for (int i = 1; i <= n; ++i) kept[i] = store.ArgValue[i];
  for (int i = 1; i < n; i += 2) pixels.push_back(WorldToPixel(kept[i], kept[i + 1]));
  store.PolygonStored = true;
  ChainOnBoth(pixels);
}

// NSC(a,b), NDR(Z,w), NSP(U,V), NST(Z,k) on the kept polyline.
void Polyline(Map map, const std::string& args, int line) {
  if (!store.PolygonStored) return;
  int need = 0;
  const int n = MapArgs(map, args, 1, need);
  if (!Check(n == need)) return;

  // Another command may have written the vector since LIN.
  const double* kept = formula::vars.ResultValue;
  double count = RoundEven(kept[0]);
  if (!(count >= 0)) count = 0;
  const double last = static_cast<double>(std::size(formula::vars.ResultValue) - 1);
  if (count > last) count = last;
  const int points = static_cast<int>(count) / 2;
  auto keptPoint = [&](int i) { return Point2D{kept[2 * i - 1], kept[2 * i]}; };
  const bool closed = points > 0 && SamePoint(keptPoint(1), keptPoint(points));
  // The images take the letters after the kept points when those were A, B, ...
  const int base = (closed ? 64 : 65) + points - 1;

  if (map == Map::Reflect) SetGraphicInUse();
  else ShowGraphic();
  ResultWriter results(line);
  for (int i = 1; i <= points; ++i) {
    const Point2D q = MapPoint(map, keptPoint(i), 1, true);
    if (!Finite({q.X, q.Y})) return Fault();
    const PixelPoint px = WorldToPixel(q.X, q.Y);
    DrawBoth([&](platform::Canvas& c) {
      if (i == 1) c.MoveTo(px.x, px.y);
      c.LineTo(px.x, px.y);
      c.MoveTo(px.x, px.y);
    });
    // A name past the last character gets no line; one past the store is
    // not stored (StorePoint2D).
    const int code = base + i;
    if (code > 255) continue;
    const std::string name(1, static_cast<char>(code));
    results.Point(name[0], q.X, q.Y);
    if (map == Map::Stretch) StorePoint2D(name, name, q.X, q.Y);
  }
  store.PolygonStored = false;
}

}  // namespace

void RegisterPolylineCommands() {
  SetCommandHandler("SCH", [](const std::string& a, int l) { OnePoint(Map::Shift, a, l); });
  SetCommandHandler("DRE", [](const std::string& a, int l) { OnePoint(Map::Rotate, a, l); });
  SetCommandHandler("SPI", [](const std::string& a, int l) { OnePoint(Map::Reflect, a, l); });
  SetCommandHandler("STR", [](const std::string& a, int l) { OnePoint(Map::Stretch, a, l); });
  SetCommandHandler("LIN", [](const std::string& a, int) { Lin(a); });
  SetCommandHandler("NSC", [](const std::string& a, int l) { Polyline(Map::Shift, a, l); });
  SetCommandHandler("NDR", [](const std::string& a, int l) { Polyline(Map::Rotate, a, l); });
  SetCommandHandler("NSP", [](const std::string& a, int l) { Polyline(Map::Reflect, a, l); });
  SetCommandHandler("NST", [](const std::string& a, int l) { Polyline(Map::Stretch, a, l); });
}

}  // namespace script
