/*
 * Works out distances and moved points from coordinates alone, without touching the store;
 * PointAtDistance builds on Distance and is the one that throws.
 */
#include "script/commands/planepoints.h"

#include <cmath>
#include <stdexcept>

namespace script {

double Distance(Point2D p, Point2D q) {
  const double dx = q.X - p.X;
  const double dy = q.Y - p.Y;
  return std::sqrt(dx * dx + dy * dy);
}

bool SamePoint(Point2D p, Point2D q) { return p.X == q.X && p.Y == q.Y; }

Point2D ShiftPoint(Point2D p, double a, double b) { return {p.X + a, p.Y + b}; }

Point2D RotatePoint(Point2D p, Point2D z, double w) {
  const double c = std::cos(w * kRadPerDeg);
  const double s = std::sin(w * kRadPerDeg);
  const double u = p.X - z.X;
  const double v = p.Y - z.Y;
  return {z.X + c * u - s * v, z.Y + s * u + c * v};
}

Point2D ReflectPoint(Point2D p, Point2D a, Point2D b) {
  const double dx = b.X - a.X;
  if (dx == 0) {
    const double s = p.X > a.X ? 1 : -1;
    return {p.X - 2 * s * std::abs(p.X - a.X), p.Y};
  }
  // The line is y = k * x + d, and s tells on which side of it p lies. (0,2) mirrored in y = x has
  // k = 1, s = 1 and e = 2 / 2 = 1, which gives (2,0).
  const double k = (b.Y - a.Y) / dx;
  const double d = a.Y - k * a.X;
  const double s = p.Y > k * p.X + d ? 1 : -1;
  const double e = std::abs(k * p.X - p.Y + d) / (k * k + 1);
  return {p.X + 2 * e * k * s, p.Y - 2 * e * s};
}

Point2D ScalePoint(Point2D p, Point2D z, double k) {
  return {z.X + k * (p.X - z.X), z.Y + k * (p.Y - z.Y)};
}

Point2D PointAtDistance(Point2D a, Point2D b, double r) {
  const double len = Distance(a, b);
  if (len == 0) throw std::domain_error("point at distance: both points the same");
  // A negative r goes away from b, and r above len goes past b.
  return {a.X + r * (b.X - a.X) / len, a.Y + r * (b.Y - a.Y) / len};
}

}  // namespace script
