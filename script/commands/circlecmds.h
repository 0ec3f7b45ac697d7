#pragma once
// Closed and curved figures: REC (rectangle), KRS (circle), KRU and KRI
// (circumcircle and incircle, centre and radius written), KSE and KBO
// (sector and arc, end points written), EBO (elliptic arc), BOG (arc
// through two points of a circle) and RVE (regular polygon, its vertices
// becoming the points A, B, C, ...).

namespace script {

struct Circle {
  double x = 0;
  double y = 0;
  double r = 0;
};

// Centre and radius through the corners of a triangle, and the circle
// touching its sides. False (ScriptError set) for a triangle without one:
// corners on one line, up to rounding, or two corners the same.
bool CircumCircle(double ax, double ay, double bx, double by, double cx, double cy, Circle& out);
bool InCircle(double ax, double ay, double bx, double by, double cx, double cy, Circle& out);

// Installs the nine commands above.
void RegisterFigureCommands();

}  // namespace script
