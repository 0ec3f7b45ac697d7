#include "script/commands/pointcmds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "formula/texthelpers.h"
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

constexpr double kDegPerRad = 180.0 / M_PI;

const double* V() { return store.ArgValue; }

// "= name(x,y)" or "= name(x,y,z)" with the name as the argument gives it.
void NamedPoint(ResultWriter& w, const std::string& name, int dims, int first) {
  std::string body = "= " + name + "(" + NumberText(V()[first]) + "," + NumberText(V()[first + 1]);
  if (dims == 3) body += "," + NumberText(V()[first + 2]);
  w.Add(body + ")");
}

int ValuesOf(const std::string& args, int dims) {
  return dims == 3 ? SpacePointArgs(args) : PointArgs(args);
}

void Ums(const std::string& args, int line) {
  const int dims = store.Point3DMode ? 3 : 2;
  if (!Check(ValuesOf(args, dims) == 2 * dims)) return;
  const std::string name = formula::TrimText(Part(1));
  const std::string old = formula::TrimText(Part(2));
  const double* v = V();
  if (dims == 3) StorePoint3D(name, old, v[4], v[5], v[6]);
  else StorePoint2D(name, old, v[3], v[4]);
  ResultWriter w(line);
  NamedPoint(w, name, dims, dims + 1);
}

void Kxy(const std::string& args, int line) {
  const int dims = store.Point3DMode ? 3 : 2;
  const int parts = SplitArgs(args);
  if (!Check(parts == 1)) return;
  // A number is no point: its y (and z) would be values nobody gave.
  const std::string first = Part(1);
  if (first.empty() || !((first[0] >= 'A' && first[0] <= 'Z') || (first[0] >= 'a' && first[0] <= 'z'))) {
    ReportEvalError();
    return;
  }
  if (dims == 3) ArgsToValues3D();
  else ArgsToValues2D();
  ResultWriter w(line);
  w.Value('x', V()[1]);
  w.Value('y', V()[2]);
  if (dims == 3) w.Value('z', V()[3]);
}

void Pnt(const std::string& args, int line) {
  const int dims = store.Point3DMode ? 3 : 2;
  if (!Check(ValuesOf(args, dims) == dims)) return;
  ResultWriter w(line);
  NamedPoint(w, args, dims, 1);
  if (dims == 3) return;
  const PixelPoint p = WorldToPixel(V()[1], V()[2]);
  const std::string label = args.substr(0, 1);
  if (GraphicInUse()) DrawPointMark(p, label);
  if (CaptionPanelVisible()) DrawPointMark(p, label);
}

void Swi(const std::string& args, int line) {
  if (!Check(Numbers(args) == 1)) return;
  ResultWriter(line).Value('z', std::atan(V()[1]) * kDegPerRad);
}

void Stw(const std::string& args, int line) {
  if (!Check(PointArgs(args) == 4)) return;
  const double dx = V()[3] - V()[1];
  const double dy = V()[4] - V()[2];
  const double r = std::sqrt(dx * dx + dy * dy);
  const double z = r == 0 ? 0 : std::asin(dy / r) * kDegPerRad;
  if (!Finite({z})) return Fault();
  ResultWriter(line).Value('z', z);
}

void Stp(const std::string& args, int line) {
  if (!Check(PointArgs(args, {3}) == 5)) return;
  const Point2D z = PointAtDistance({V()[1], V()[2]}, {V()[3], V()[4]}, V()[5]);
  if (!Finite({z.X, z.Y})) return Fault();
  ResultWriter(line).Point('Z', z.X, z.Y);
}

void Lng(const std::string& args, int line) {
  if (!Check(PointArgs(args) == 4)) return;
  const double dx = V()[3] - V()[1];
  const double dy = V()[4] - V()[2];
  const double z = std::sqrt(dx * dx + dy * dy);
  if (!Finite({z})) return Fault();
  ResultWriter(line).Value('z', z);
}

// The angle at B of the triangle A, B, C (values 1..6) in degrees, and the
// lengths of its legs. Rounding can take the cosine of three points on a
// line just past 1; it is held to [-1, 1], so they give 0 or 180.
struct Vertex {
  double angle = 0;
  double u = 0;
  double v = 0;
};
bool VertexOf(Vertex& out) {
  const double ux = V()[1] - V()[3], uy = V()[2] - V()[4];
  const double vx = V()[5] - V()[3], vy = V()[6] - V()[4];
  out.u = std::sqrt(ux * ux + uy * uy);
  out.v = std::sqrt(vx * vx + vy * vy);
  const double c = (ux * vx + uy * vy) / (out.u * out.v);
  if (!Finite({c})) return false;  // A or C on B
  out.angle = std::acos(std::clamp(c, -1.0, 1.0));
  return true;
}

void Win(const std::string& args, int line) {
  if (!Check(PointArgs(args) == 6)) return;
  Vertex b;
  if (!VertexOf(b)) return Fault();
  ResultWriter(line).Value('z', b.angle * kDegPerRad);
}

void Fla(const std::string& args, int line) {
  if (!Check(PointArgs(args) == 6)) return;
  Vertex b;
  if (!VertexOf(b)) return Fault();
  const double area = 0.5 * b.u * b.v * std::sin(b.angle);
  if (!Finite({area})) return Fault();
  ResultWriter(line).Value('z', area);
}

}  // namespace

void RegisterPointCommands() {
  SetCommandHandler("UMS", Ums);
  SetCommandHandler("KXY", Kxy);
  SetCommandHandler("PNT", Pnt);
  SetCommandHandler("SWI", Swi);
  SetCommandHandler("STW", Stw);
  SetCommandHandler("STP", Stp);
  SetCommandHandler("LNG", Lng);
  SetCommandHandler("WIN", Win);
  SetCommandHandler("FLA", Fla);
}

}  // namespace script
