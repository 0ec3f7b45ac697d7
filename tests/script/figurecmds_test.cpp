// Conic sections, circles and figures, and the oblique projection, checked
// on the pixels of both images against points computed by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "formula/numvars.h"
#include "formula/shared.h"
#include "script/executor.h"
#include "script/graphic.h"

namespace {

using platform::kBlack;
using platform::kWhite;
using platform::Rgb;
// The pens of PEN(d,2) and PEN(d,4); the space axes are blue too.
const Rgb kRed = script::CodeColor(2);
const Rgb kBlue = script::CodeColor(4);
constexpr const char* kEvalError = " Auswertungsfehler ! ";
// h = 10 on 200 pixels: the world point (x, y) is the pixel
// (round(10 * x) + 100, 100 - round(10 * y)), ten pixels to the unit.

using Points = std::vector<std::pair<double, double>>;
// Distance of a world point from a curve, in world units.
using Distance = std::function<double(double, double)>;

Distance EllipseDistance(double a, double b) {
  return [a, b](double x, double y) { return std::abs(std::hypot(x / a, y / b) - 1) * std::min(a, b); };
}

class FigureCommands : public DrawingFixture {
 protected:
  // A white square without axes and a red pen.
  void SetUp() override {
    DrawingFixture::SetUp();
    Line("KOR(10,0.5)");
    Line("PEN(1,2)");
  }
  // Executes the setup lines, then the command; its result lines.
  std::vector<std::string> Command(const std::vector<std::string>& setup, const std::string& line) {
    for (const std::string& s : setup) Line(s);
    return Exec(line);
  }
  int Count(Rgb color, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) n += Host(x, y) == color;
    return n;
  }
  int Red() { return Count(kRed, 0, 0, kSize, kSize); }
  bool Near(Rgb color, double x, double y, int r = 1) {
    const script::PixelPoint p = script::WorldToPixel(x, y);
    return Count(color, p.x - r, p.y - r, p.x + r + 1, p.y + r + 1) > 0;
  }
  bool RedNear(double x, double y) { return Near(kRed, x, y); }
  // Every red pixel lies within 1.5 pixels of the curve.
  void ExpectRedOnlyOn(const Distance& d, const std::string& what) {
    for (int py = 0; py < kSize; ++py)
      for (int px = 0; px < kSize; ++px)
        if (Host(px, py) == kRed) {
          const double x = px / 10.0 - 10, y = 10 - py / 10.0;
          ASSERT_LT(d(x, y), 0.15) << what << " at pixel " << px << "," << py;
        }
  }
  void Clear() {
    Line("KOR(10,0.5)");
    Line("PEN(1,2)");
    dialogs.shown.clear();
    formula::vars.ScriptError = false;
  }
};

TEST_F(FigureCommands, ConicsFromTheirParameters) {
  struct Case {
    const char* line;
    Points on;
    Distance distance;
  } cases[] = {
      {"ELL(5,3)", {{0, 3}, {0, -3}, {3, 2.4}, {-3, -2.4}, {-4, 1.8}, {5, 0}, {-5, 0}}, EllipseDistance(5, 3)},
      {"ELL(-5,b)", {{0, 3}, {-4, -1.8}}, EllipseDistance(5, 3)},  // b = 3, the sign dropped
      // x^2/4 - y^2 = 1: the vertices, (4, +-sqrt 3) and the ends at the edges.
      {"HYP(2,1)",
       {{2, 0}, {-2, 0}, {4, 1.732}, {-4, -1.732}, {9.9, 4.85}, {-9.9, -4.85}},
       [](double x, double y) {
         return std::abs(x * x / 4 - y * y - 1) / std::hypot(x / 2, 2 * y);
       }},
      // The parabola opening to the right, y^2 = 1.6 x.
      {"PAR(0.8)",
       {{0, 0}, {2.5, 2}, {2.5, -2}, {0.625, 1}, {9.9, 3.98}},
       [](double x, double y) { return std::abs(y * y - 1.6 * x) / std::hypot(1.6, 2 * y); }},
  };
  for (const Case& c : cases) {
    Clear();
    SetVar('b', 3);
    EXPECT_TRUE(Command({}, c.line).empty()) << c.line;
    for (const auto& [x, y] : c.on) EXPECT_TRUE(RedNear(x, y)) << c.line << " " << x << "," << y;
    ExpectRedOnlyOn(c.distance, c.line);
    ExpectShowSame();
    EXPECT_FALSE(formula::vars.ScriptError) << c.line;
  }
  // Nothing of the hyperbola between its branches and no line along the edges.
  Clear();
  Line("HYP(2,1)");
  EXPECT_EQ(Count(kRed, 83, 0, 118, kSize), 0);
  EXPECT_LE(Count(kRed, 0, 0, 1, kSize), 4);
  EXPECT_LE(Count(kRed, kSize - 1, 0, kSize, kSize), 4);
  // Nothing of the parabola left of its vertex.
  Clear();
  Line("PAR(0.8)");
  EXPECT_EQ(Count(kRed, 0, 0, 99, kSize), 0);
}

TEST_F(FigureCommands, ConicsThroughPoints) {
  struct Case {
    std::vector<std::string> setup;
    const char* line;
    std::vector<std::string> results;
    Points on;
  } cases[] = {
      {{"P(3,0)", "Q(0,2)"}, "EL2(P,Q)", {"    a = 3.00", "    b = 2.00"}, {{3, 0}, {0, 2}, {-3, 0}, {0, -2}}},
      {{"P(2,0)", "Q(4,3)"}, "HY2(P,Q)", {"    a = 2.00", "    b = 1.73"}, {{2, 0}, {4, 3}, {-4, -3}}},
      {{"P(2,2)"}, "PA1(P)", {"    p = 1.00"}, {{2, 2}, {2, -2}, {8, 4}}},
      {{"P(1,0)", "Q(2,1)"}, "EL2(P,Q)", {"    Keine Ellipse"}, {}},
      {{"P(-1,1)"}, "PA1(P)", {"    Keine Parabel"}, {}},
  };
  for (const Case& c : cases) {
    Clear();
    EXPECT_EQ(Command(c.setup, c.line), c.results) << c.line;
    for (const auto& [x, y] : c.on) EXPECT_TRUE(RedNear(x, y)) << c.line << " " << x << "," << y;
    if (c.on.empty()) {
      EXPECT_EQ(Red(), 0) << c.line;
    }
    ExpectShowSame();
  }
}

TEST_F(FigureCommands, SizesTheTraceCannotStepThroughFailWithoutDrawing) {
  // ELL(0.04,5): 0.04 maps to column round(100.4) = 100, the column of the
  // origin; HYP(9.96,1): 9.96 maps to 200 as 10 does.
  for (const char* line : {"ELL(0.04,5)", "ELL(0,3)", "HYP(9.96,1)", "HYP(10,1)", "HYP(12,1)", "HYP(0,1)"}) {
    Clear();
    EXPECT_TRUE(Command({}, line).empty()) << line;
    EXPECT_EQ(Red(), 0) << line;
    EXPECT_TRUE(formula::vars.ScriptError) << line;
  }
  // One column further they are drawn.
  Clear();
  Line("ELL(0.06,5)");
  EXPECT_TRUE(RedNear(0, 5));
  EXPECT_TRUE(RedNear(0, -5));
  Clear();
  Line("HYP(9.9,1)");
  EXPECT_TRUE(RedNear(9.9, 0));
  EXPECT_TRUE(RedNear(-9.9, 0));
  EXPECT_FALSE(formula::vars.ScriptError);
  EXPECT_TRUE(RunFails("ell(0.04,5)"));
  EXPECT_TRUE(RunFails("hyp(10,1)"));
  // Parameters found through points are written even when the conic is too
  // small to draw; the drawing then fails.
  Clear();
  EXPECT_EQ(Command({"P(0.04,0)", "Q(0,5)"}, "EL2(P,Q)"), (std::vector<std::string>{"    a = 0.04", "    b = 5.00"}));
  EXPECT_EQ(Red(), 0);
  EXPECT_TRUE(formula::vars.ScriptError);
}

TEST_F(FigureCommands, ExtremeSizesTakeNoEndlessWalk) {
  // A hundred million pixel columns wide and flat: inside the square it is
  // the two rows y = 5 and y = -5.
  auto start = std::chrono::steady_clock::now();
  Line("ELL(10000000,5)");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(Count(kRed, 0, 50, kSize, 51), kSize);
  EXPECT_EQ(Count(kRed, 0, 150, kSize, 151), kSize);
  EXPECT_EQ(Red(), 2 * kSize);
  ExpectShowSame();
  // A hyperbola with a vertex this close to the origin would take steps of
  // 1e-8 columns: a billion of them.
  Clear();
  start = std::chrono::steady_clock::now();
  Line("HYP(0.000001,1)");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // Its branches rise along the y axis at once.
  for (double y : {0.0, 5.0, -5.0}) EXPECT_TRUE(RedNear(0, y)) << y;
  EXPECT_FALSE(formula::vars.ScriptError);
}

TEST_F(FigureCommands, CirclesArcsAndFigures) {
  struct Case {
    std::vector<std::string> setup;
    const char* line;
    std::vector<std::string> results;
    Points on, off;
  } cases[] = {
      // The quarter sector: its arc at 45 degrees and both radii, no fill.
      {{"M(0,0)"}, "KSE(M,4,0,90)", {"    = P(4.00,0.00)", "    = Q(0.00,4.00)"},
       {{2.83, 2.83}, {2, 0}, {0, 2}, {4, 0.5}, {0.5, 4}}, {{-2.83, 2.83}, {2.83, -2.83}, {1.5, 1.5}, {-2, 0}}},
      // From 90 degrees counter-clockwise on to 0: three quarters, no radii.
      {{"M(0,0)"}, "KBO(M,4,90,0)", {"    = P(0.00,4.00)", "    = Q(4.00,0.00)"},
       {{-2.83, 2.83}, {-2.83, -2.83}, {2.83, -2.83}}, {{2.83, 2.83}, {2, 0}, {0, 2}}},
      {{"M(0,0)", "r = -4"}, "KSE(M,r,180,270)", {"    = P(-4.00,0.00)", "    = Q(-0.00,-4.00)"},
       {{-2.83, -2.83}, {-2, 0}, {0, -2}}, {{2.83, 2.83}, {-2.83, 2.83}, {2, 0}}},
      // The upper half of the ellipse with the semi-axes 6 and 3.
      {{"M(0,0)"}, "EBO(M,6,3,0,180)", {}, {{0, 3}, {4.24, 2.12}, {-4.24, 2.12}}, {{0, -3}, {4.24, -2.12}}},
      // Through A on to B about M, and the other way round.
      {{"M(0,0)", "A(4,0)", "B(0,4)"}, "BOG(M,A,B)", {}, {{2.83, 2.83}}, {{-2.83, 2.83}, {0, -4}, {2.83, -2.83}}},
      {{"M(0,0)", "A(4,0)", "B(0,4)"}, "BOG(M,B,A)", {}, {{-2.83, 2.83}, {0, -4}, {2.83, -2.83}}, {{2.83, 2.83}}},
      {{"M(1,1)"}, "KRS(M,3)", {}, {{4, 1}, {1, -2}, {-1.12, 3.12}}, {{1, 1}, {2, 2}}},
      {{"A(-5,-5)", "C(5,2)"}, "REC(A,C)", {}, {{0, -5}, {-5, 0}, {5, 1}, {0, 2}}, {{0, 0}, {0, 3}, {6, 0}}},
      // The circle through the three corners, U = (16/3, 13/3).
      {{"A(1,3)", "B(4,0)", "C(8,8)"}, "KRU(A,B,C)", {"    = U(5.33,4.33)", "    r = 4.53"},
       {{1, 3}, {4, 0}, {8, 8}}, {{5.33, 4.33}, {3, 3}}},
      // The right triangle with the legs 4 and 3 has the incircle r = 1 about (1, 1).
      {{"A(0,0)", "B(4,0)", "C(0,3)"}, "KRI(A,B,C)", {"    = I(1.00,1.00)", "    r = 1.00"},
       {{1, 0}, {0, 1}, {2, 1}, {1, 2}}, {{1, 1}, {3, 3}}},
      // The square with the corners (0, 2), (-2, 0), (0, -2), (2, 0).
      {{}, "RVE(4,2)", {"    z = 2.83"}, {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}, {{0, 0}, {1.8, 1.8}}},
  };
  for (const Case& c : cases) {
    Clear();
    EXPECT_EQ(Command(c.setup, c.line), c.results) << c.line;
    for (const auto& [x, y] : c.on) EXPECT_TRUE(RedNear(x, y)) << c.line << " on " << x << "," << y;
    for (const auto& [x, y] : c.off) EXPECT_FALSE(RedNear(x, y)) << c.line << " off " << x << "," << y;
    ExpectShowSame();
    EXPECT_FALSE(formula::vars.ScriptError) << c.line;
  }
}

TEST_F(FigureCommands, FiguresAreOutlinesWithTheCurrentPen) {
  // KRS(M,3) about the origin: the box 70..130, radius 30 about the corner
  // point (100, 100). A pen of width 3 covers the pixels whose centres lie
  // between 28 and 31 from there: on row 100 the columns 128, 129 and 130.
  Line("PEN(3,4)");
  Line("M(0,0)");
  platform::Canvas& host = script::HostCanvas();
  host.brush = {kRed, platform::BrushStyle::Solid};
  Line("KRS(M,3)");
  for (int x : {128, 129, 130}) EXPECT_EQ(Host(x, 100), kBlue) << x;
  EXPECT_EQ(Host(127, 100), kWhite);
  EXPECT_EQ(Host(131, 100), kWhite);
  EXPECT_EQ(Host(110, 100), kWhite);  // not filled
  EXPECT_EQ(Host(100, 100), kBlack);  // the mark at the centre
  EXPECT_EQ(host.brush.style, platform::BrushStyle::Solid);
  EXPECT_EQ(host.pen.width, 3);
}

TEST_F(FigureCommands, FailedChecksByHandDrawAndWriteNothing) {
  struct Case {
    std::vector<std::string> setup;
    const char* line;
    bool message;  // " Auswertungsfehler ! "
  } cases[] = {
      {{"A(0,0)", "B(1,1)", "C(2,2)"}, "KRU(A,B,C)", true},
      {{"A(0,0)", "B(1,1)", "C(2,2)"}, "KRI(A,B,C)", true},
      {{"A(0,0)", "B(0,0)", "C(2,1)"}, "KRI(A,B,C)", true},
      {{"M(0,0)"}, "KSE(M,0,0,90)", true},
      {{"M(0,0)"}, "KBO(M,0,0,90)", true},
      {{"M(0,0)"}, "EBO(M,0,1,0,90)", true},
      {{"M(0,0)"}, "KRS(M)", true},
      {{"A(0,0)"}, "REC(A)", true},
      {{}, "RVE(300,1)", true},
      {{}, "RVE(1,1)", true},
      {{}, "RVE(0,1)", true},
      {{}, "RVE(4,-1)", true},
      {{}, "RVE(101,1)", true},
      // B further from M sideways than A: no angle for the arc's end.
      {{"M(0,0)", "A(2,0)", "B(5,0)"}, "BOG(M,A,B)", false},
      // An end point beyond the largest number: no infinity is written.
      {{"M(1e308,0)"}, "KSE(M,1e308,0,90)", false},
  };
  for (const Case& c : cases) {
    Clear();
    EXPECT_TRUE(Command(c.setup, c.line).empty()) << c.line;
    EXPECT_EQ(Red(), 0) << c.line;
    if (c.message) EXPECT_EQ(Messages(), std::vector<std::string>{kEvalError}) << c.line;
    else EXPECT_TRUE(formula::vars.ScriptError) << c.line;
  }
}

TEST_F(FigureCommands, InARunCornersOnOneLineAndTooManyVerticesFail) {
  auto fails = [&](const std::vector<std::string>& lines) {
    std::vector<std::string> script = {"begin"};
    script.insert(script.end(), lines.begin(), lines.end());
    script.insert(script.end(), {"iferror(2)", "a = 1", "b = 2", "end."});
    Run(script);
    EXPECT_EQ(Var('b'), 2);
    return Var('a') == 0;
  };
  EXPECT_TRUE(fails({"A(0,0)", "B(1,1)", "C(2,2)", "kru(A,B,C)"}));
  EXPECT_EQ(buffer.Line(5), "iferror(2)");  // nothing written
  EXPECT_TRUE(fails({"A(0,0)", "B(1,1)", "C(2,2)", "kri(A,B,C)"}));
  EXPECT_TRUE(fails({"rve(101,1)"}));
  EXPECT_FALSE(fails({"rve(100,1)"}));
}

TEST_F(FigureCommands, PolygonVerticesBecomeThePoints) {
  Line("E(7,7)");
  Line("RVE(4,2)");
  const auto& p = script::store.Points2D;
  const double want[][2] = {{0, 2}, {-2, 0}, {0, -2}, {2, 0}};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(p[i].X, want[i - 1][0], 1e-12) << i;
    EXPECT_NEAR(p[i].Y, want[i - 1][1], 1e-12) << i;
  }
  EXPECT_EQ(p[5].X, 7);  // E is no vertex of a square
  EXPECT_TRUE(script::GraphicInUse());
  EXPECT_TRUE(script::CaptionPanelVisible());
  // The hundredth vertex fills the last entry; a hundred and first has none.
  Line("RVE(100,1)");
  EXPECT_NEAR(p[100].X, 1, 1e-12);
  script::store.Points2D[100] = {7, 7};
  Clear();
  Line("RVE(101,1)");
  EXPECT_EQ(p[100].X, 7);
  EXPECT_EQ(Red(), 0);
}

class ArcThroughPoints : public DrawingFixture {};

TEST_F(ArcThroughPoints, BShowsTheGraphicOnlyWhenItDraws) {
  Line("M(0,0)");
  Line("A(2,0)");
  Line("B(5,0)");
  Line("BOG(M,A,B)");
  EXPECT_FALSE(script::GraphicInUse());
  EXPECT_FALSE(script::CaptionPanelVisible());
  EXPECT_TRUE(formula::vars.ScriptError);
  Line("B(0,2)");
  Line("BOG(M,A,B)");
  EXPECT_TRUE(script::GraphicInUse());
  EXPECT_TRUE(script::CaptionPanelVisible());
}

// --- The oblique projection ---

TEST_F(FigureCommands, SrdDrawsTheSpaceAxesAndGivesBackPenAndFont) {
  Line("PEN(3,2)");
  platform::Canvas& host = script::HostCanvas();
  host.font.size = 14;
  host.font.color = kRed;
  host.font.bold = true;
  Line("SRD(0.5,45)");
  // The receding x axis y = x, the horizontal y axis and the vertical z axis.
  for (const auto& [x, y] : Points{{5, 5}, {-5, -5}, {7, 0}, {-7, 0}, {0, 7}, {0, -7}})
    EXPECT_TRUE(Near(kBlue, x, y)) << x << "," << y;
  EXPECT_FALSE(Near(kBlue, 5, -5));
  // "x-Achse" in blue near the lower left corner, off the axis line.
  int label = 0;
  for (int py = 150; py < kSize; ++py)
    for (int px = 0; px < 90; ++px)
      if (std::abs(py - (kSize - px)) > 3 && Host(px, py) == kBlue) ++label;
  EXPECT_GT(label, 10);
  EXPECT_EQ(script::store.ObliqueFactor, 0.5);
  EXPECT_EQ(script::store.ObliqueAngle, 45);
  EXPECT_EQ(script::store.PenWidth, 3);
  EXPECT_EQ(script::store.PenColor, kRed);
  EXPECT_EQ(host.pen.width, 3);
  EXPECT_EQ(host.pen.color, kRed);
  EXPECT_EQ(host.font.size, 14);
  EXPECT_EQ(host.font.color, kRed);
  EXPECT_TRUE(host.font.bold);
  ExpectShowSame();
}

TEST_F(FigureCommands, SrdAfterPfaMinusOneSetsTheProjectionOnly) {
  Line("PFA(-1)");
  Line("SRD(0.7,30)");
  EXPECT_EQ(Count(kBlue, 0, 0, kSize, kSize), 0);
  EXPECT_EQ(script::store.ObliqueFactor, 0.7);
  EXPECT_EQ(script::store.ObliqueAngle, 30);
  Line("SRD(1)");
  EXPECT_EQ(Messages(), std::vector<std::string>{kEvalError});
  EXPECT_EQ(script::store.ObliqueFactor, 0.7);
  EXPECT_TRUE(RunFails("srd(1)"));
}

TEST_F(FigureCommands, SrkProjectsIntoThePlanePointOfTheSameName) {
  struct Case {
    const char* point;
    const char* line;
    std::vector<std::string> results;
    double x, y;
  } cases[] = {
      {"A(2,0,0)", "SRK(A)", {"    = A(-0.71,-0.71)"}, -std::sqrt(0.5), -std::sqrt(0.5)},
      {"Q(0,3,4)", "SRK(Q)", {"    = Q(3.00,4.00)"}, 3, 4},
  };
  for (const Case& c : cases) {
    Clear();
    EXPECT_EQ(Command({c.point}, c.line), c.results) << c.line;
    EXPECT_FALSE(script::store.Point3DMode);
    const int i = script::PointIndex(c.line[4]);
    EXPECT_NEAR(script::store.Points2D[i].X, c.x, 1e-12) << c.line;
    EXPECT_NEAR(script::store.Points2D[i].Y, c.y, 1e-12) << c.line;
    EXPECT_TRUE(Near(kBlack, c.x, c.y)) << c.line;  // its mark, the graphic being in use
  }
  EXPECT_EQ(script::store.Points3D[1].X, 2);  // the space point stays
  // Three numbers name no point; one point with a number is too many values.
  for (const char* line : {"SRK(1,2,3)", "SRK(A,1)"}) {
    dialogs.shown.clear();
    EXPECT_TRUE(Command({}, line).empty()) << line;
    EXPECT_EQ(Messages(), std::vector<std::string>{kEvalError}) << line;
  }
}

class ProjectionWithoutGraphic : public DrawingFixture {};

TEST_F(ProjectionWithoutGraphic, SrkMarksThePointOnlyOnAGraphicInUse) {
  Line("A(2,0,0)");
  Line("SRK(A)");
  const QImage& host = script::HostImage().picture;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) ASSERT_EQ(Host(x, y), kWhite) << x << "," << y;
  EXPECT_FALSE(host.isNull());
}

}  // namespace
