/*
 * Stores, prints and measures points given as command arguments. A handler has its arguments
 * turned into numbers in store.ArgValue, counted from 1 with the coordinates of successive points
 * one after another, and checks how many there are. It then computes with the functions of
 * planepoints or with VertexOf and writes the result through a ResultWriter for its line. ArgValue
 * is shared by all handlers, so its values hold only until the next arguments are parsed.
 */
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

// Values 2i-1 and 2i of the arguments as a point.
Point2D ArgPoint(int i) { return {store.ArgValue[2 * i - 1], store.ArgValue[2 * i]}; }

// "= name(x,y)" or "= name(x,y,z)" with the name as the argument gives it.
void NamedPoint(ResultWriter& w, const std::string& name, int dims, int first) {
  const double* v = store.ArgValue;
  std::string body = "= " + name + "(" + NumberText(v[first]) + "," + NumberText(v[first + 1]);
  if (dims == 3) body += "," + NumberText(v[first + 2]);
  w.Add(body + ")");
}

void Ums(const std::string& args, int line) {
  const int dims = store.Point3DMode ? 3 : 2;
  if (!Check(ModePointArgs(args) == 2 * dims)) return;
  const std::string name = formula::TrimText(Part(1));
  const std::string old = formula::TrimText(Part(2));
  const double* v = store.ArgValue;
  // The new name takes the first dims values, so the old point begins at value 3 in the plane and
  // at value 4 in space.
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
  // An empty part is turned away like one that begins with a digit, a sign or a bracket.
  if (first.empty() || !((first[0] >= 'A' && first[0] <= 'Z') || (first[0] >= 'a' && first[0] <= 'z'))) {
    ReportEvalError();
    return;
  }
  if (dims == 3) ArgsToValues3D();
  else ArgsToValues2D();
  ResultWriter w(line);
  w.Value('x', store.ArgValue[1]);
  w.Value('y', store.ArgValue[2]);
  if (dims == 3) w.Value('z', store.ArgValue[3]);
}

void Pnt(const std::string& args, int line) {
  const int dims = store.Point3DMode ? 3 : 2;
  if (!Check(ModePointArgs(args) == dims)) return;
  ResultWriter w(line);
  NamedPoint(w, args, dims, 1);
  // In space the point is only written; the marks below need plane coordinates.
  if (dims == 3) return;
  const PixelPoint p = WorldToPixel(store.ArgValue[1], store.ArgValue[2]);
  // The mark carries just the first character, so A1 is labelled A.
  const std::string label = args.substr(0, 1);
  if (GraphicInUse()) DrawPointMark(p, label);
  if (CaptionPanelVisible()) DrawPointMark(p, label);
}

void Swi(const std::string& args, int line) {
  if (!Check(Numbers(args) == 1)) return;
  // Slope to angle in degrees: 1 gives 45, and however steep the slope, the result stays within
  // -90 to 90.
  ResultWriter(line).Value('z', std::atan(store.ArgValue[1]) * kDegPerRad);
}

void Stw(const std::string& args, int line) {
  if (!Check(PointArgs(args) == 4)) return;
  const double r = Distance(ArgPoint(1), ArgPoint(2));
  // The sign tells rising from falling, but left and right are not told apart: from (0,0) both
  // (1,1) and (-1,1) give 45. Equal points give 0 instead of dividing by 0.
  const double z = r == 0 ? 0 : std::asin((ArgPoint(2).Y - ArgPoint(1).Y) / r) * kDegPerRad;
  if (!Finite({z})) return Fault();
  ResultWriter(line).Value('z', z);
}

void Stp(const std::string& args, int line) {
  // Two points and a plain number as the third part make five values, the last being the distance.
  // Equal points end in the exception of PointAtDistance, which is not caught here.
  if (!Check(PointArgs(args, {3}) == 5)) return;
  const Point2D z = PointAtDistance(ArgPoint(1), ArgPoint(2), store.ArgValue[5]);
  if (!Finite({z.X, z.Y})) return Fault();
  ResultWriter(line).Point('Z', z.X, z.Y);
}

void Lng(const std::string& args, int line) {
  if (!Check(PointArgs(args) == 4)) return;
  const double z = Distance(ArgPoint(1), ArgPoint(2));
  // Squaring very large coordinates, such as 1e200, overflows to infinity even though the inputs
  // are finite.
  if (!Finite({z})) return Fault();
  ResultWriter(line).Value('z', z);
}

// The angle at B of the triangle A, B, C (values 1..6) and the
// lengths of its legs. Rounding can take the cosine of three points on a
// line just past 1; it is held to [-1, 1], so they give 0 or 180.
struct Vertex {
  // In radians; WIN converts it to degrees, while FLA passes it straight to the sine.
  double angle = 0;
  double u = 0;
  double v = 0;
};
bool VertexOf(Vertex& out) {
  const Point2D a = ArgPoint(1), b = ArgPoint(2), c = ArgPoint(3);
  out.u = Distance(b, a);
  out.v = Distance(b, c);
  // The scalar product of the legs divided by their lengths. A(1,0), B(0,0), C(0,1) give 0, a
  // right angle.
  const double cosine = ((a.X - b.X) * (c.X - b.X) + (a.Y - b.Y) * (c.Y - b.Y)) / (out.u * out.v);
  // Tested before the clamp, which would turn an infinite quotient into a believable 1 or -1.
  if (!Finite({cosine})) return false;  // A or C on B
  out.angle = std::acos(std::clamp(cosine, -1.0, 1.0));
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
  // Half the product of the legs times the sine of their angle: legs 3 and 4 at a right angle give
  // 6. For B between A and C the sine of 180 degrees is not exactly 0 in floating point, so a tiny
  // area can remain.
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
