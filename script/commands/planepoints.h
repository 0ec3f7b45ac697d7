#pragma once
// The plane transformations of single points, in degrees where an angle is
// given. Pure arithmetic on the point type of the store.
#include <cmath>

#include "script/store.h"

namespace script {

inline constexpr double kDegPerRad = 180.0 / M_PI;
inline constexpr double kRadPerDeg = M_PI / 180.0;

// The length of the segment from p to q.
double Distance(Point2D p, Point2D q);

// Exactly the same coordinates.
bool SamePoint(Point2D p, Point2D q);
Point2D ShiftPoint(Point2D p, double a, double b);
// About z, counter-clockwise for positive w.
Point2D RotatePoint(Point2D p, Point2D z, double w);
// In the line through a and b; a = b (or a vertical line) mirrors at x = a.x.
Point2D ReflectPoint(Point2D p, Point2D a, Point2D b);
// From z by the factor k.
Point2D ScalePoint(Point2D p, Point2D z, double k);
// At distance r from a towards b; throws std::domain_error when a = b.
Point2D PointAtDistance(Point2D a, Point2D b, double r);

}  // namespace script
