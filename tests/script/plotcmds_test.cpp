// Function plotting: the walk across poles and gaps, intervals, derivatives,
// tangents and moved curves, checked on the pixels of both images.
#include "script/commands/plotcmds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include "fixture.h"
#include "formula/numvars.h"
#include "platform/system.h"
#include "script/executor.h"
#include "script/hostwindow.h"

namespace {

using platform::kBlack;
using platform::kWhite;
using platform::Rgb;
constexpr Rgb kBlue = 0x0000FF;
constexpr Rgb kRed = 0xFF0000;
// h = 10 on 200 pixels: one column per 0.1, ten pixels per unit.

class PlotCommands : public DrawingFixture {
 protected:
  // A white square without axes and a red pen, then the lines.
  void Plot(const std::vector<std::string>& lines) {
    Line("KOR(10,0.5)");
    Line("PEN(1,2)");
    for (const std::string& l : lines) Line(l);
  }
  // Red pixels in the columns x1..x2-1 and rows y1..y2-1.
  int Red(int x1, int y1, int x2, int y2) { return Count(kRed, x1, y1, x2, y2); }
  bool RedNear(double x, double y, int r = 1) { return Near(kRed, x, y, r); }
  QImage Picture() { return script::HostImage().picture.convertToFormat(QImage::Format_RGB888); }
};

TEST_F(PlotCommands, OrdinaryCurveOnBothImagesWithTheBlueFrame) {
  Plot({"FUN(x^2/4-3)"});
  for (double x : {-6.0, -3.0, 0.0, 1.5, 5.0}) EXPECT_TRUE(RedNear(x, x * x / 4 - 3)) << x;
  EXPECT_EQ(Host(0, 100), kBlue);
  EXPECT_EQ(Host(1, 100), kBlue);
  ExpectShowSame();
  // The pen is back at the script's settings; x ends about h.
  EXPECT_EQ(script::HostCanvas().pen.color, kRed);
  EXPECT_EQ(script::HostCanvas().pen.width, 1);
  EXPECT_NEAR(Var('x'), 10, 0.11);
  EXPECT_FALSE(script::store.PlotRangeSet);
  EXPECT_FALSE(formula::vars.ScriptError);
}

TEST_F(PlotCommands, TangentInDegreesIsOneCurveWithinTenDegrees) {
  Plot({"FUN(tan(x))"});
  for (double x : {-9.0, 0.0, 9.0}) EXPECT_TRUE(RedNear(x, std::tan(x * M_PI / 180))) << x;
  // No segment jumps: every column 1..198 has a red pixel near the axis.
  for (int px = 2; px < kSize - 2; ++px) ASSERT_GT(Red(px, 95, px + 1, 106), 0) << px;
}

TEST_F(PlotCommands, PolesAreDrawnToTheBorderWithoutAConnectingLine) {
  // tan(20x) has its poles at x = -4.5 and 4.5.
  Plot({"FUN(tan(x*20))"});
  const int pole = 145;
  // No vertical line across the middle at the pole.
  EXPECT_EQ(Red(pole - 6, 60, pole + 7, 141), 0);
  // Up to the top border on the left of the pole, up from the bottom on its right.
  EXPECT_GT(Red(pole - 6, 0, pole + 1, 3), 0);
  EXPECT_GT(Red(pole, kSize - 3, pole + 7, kSize), 0);
  EXPECT_EQ(Red(pole - 6, kSize - 3, pole - 1, kSize), 0);
  EXPECT_EQ(Red(pole + 2, 0, pole + 7, 3), 0);
  // The branches themselves are there.
  EXPECT_TRUE(RedNear(0, 0));
  EXPECT_TRUE(RedNear(9, 0));
}

TEST_F(PlotCommands, GapsOfTheDomainStartAndEndOnTheAxis) {
  Plot({"FUN(sqrt(x))"});
  EXPECT_EQ(Red(0, 0, 99, kSize), 0);  // nothing left of 0
  EXPECT_TRUE(RedNear(0, 0));
  EXPECT_TRUE(RedNear(4, 2));
  EXPECT_TRUE(RedNear(9, 3));

  Plot({"FUN(sqrt(4-x^2))"});
  EXPECT_TRUE(RedNear(-2, 0));
  EXPECT_TRUE(RedNear(2, 0));
  EXPECT_TRUE(RedNear(0, 2));
  EXPECT_EQ(Red(0, 0, 78, kSize), 0);
  EXPECT_EQ(Red(123, 0, kSize, kSize), 0);
  // The right end of the walk is outside the domain.
  EXPECT_TRUE(formula::vars.ScriptError);
}

TEST_F(PlotCommands, UndefinedEverywhereDrawsNothing) {
  Plot({"FUN(sqrt(-1-x^2))"});
  EXPECT_EQ(Red(2, 2, kSize - 2, kSize - 2), 0);
  EXPECT_TRUE(formula::vars.ScriptError);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PlotCommands, IntervalAppliesToOnePlot) {
  Plot({"FUN(x^2/4,-2,2)"});
  EXPECT_TRUE(RedNear(0, 0));
  EXPECT_TRUE(RedNear(1.9, 1.9 * 1.9 / 4));
  EXPECT_EQ(Red(2, 2, 78, kSize - 2), 0);
  EXPECT_EQ(Red(122, 2, kSize - 2, kSize - 2), 0);
  EXPECT_FALSE(script::store.PlotRangeSet);
  EXPECT_DOUBLE_EQ(script::store.PlotFrom, -2);
  EXPECT_DOUBLE_EQ(script::store.PlotTo, 2);
  // The bounds take variable values; the next plot runs over the whole width.
  SetVar('a', -1);
  SetVar('b', 3);
  Plot({"FUN(x,a,b)"});
  EXPECT_TRUE(RedNear(2.5, 2.5));
  EXPECT_FALSE(RedNear(-3, -3, 2));
  Line("AFF(1,x^2/4)");
  EXPECT_TRUE(RedNear(-6, 9));
}

TEST_F(PlotCommands, DerivativeOfAParabolaIsItsLine) {
  Plot({"FUN(2*x/3)"});
  const QImage line = Picture();
  Plot({"FNA(x^2/3)"});
  const QImage derived = Picture();
  int differ = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) differ += line.pixel(x, y) != derived.pixel(x, y);
  EXPECT_LT(differ, 6);
  EXPECT_TRUE(RedNear(3, 2));
  // With an interval.
  Plot({"FNA(x^2,0,2)"});
  EXPECT_TRUE(RedNear(1, 2));
  EXPECT_EQ(Red(2, 2, 99, kSize - 2), 0);
  ExpectShowSame();
}

TEST_F(PlotCommands, FactorTakesVariablesAndTheTextVariables) {
  SetVar('a', 0.5);
  Plot({"AFF(a,x^2)"});
  EXPECT_TRUE(RedNear(4, 8));
  EXPECT_FALSE(RedNear(2, 4, 0));
  formula::vars.Funtex1 = "x + 1";
  Plot({"AFF(2,funtex1)"});
  EXPECT_TRUE(RedNear(1, 4));
  Plot({"FUN(funtex1)"});
  EXPECT_TRUE(RedNear(3, 4));
  // Outside a run the factor must be one number, and the formula must be there.
  for (const char* line : {"AFF(1;2,x)", "AFF(2)"}) {
    dialogs.shown.clear();
    Plot({line});
    EXPECT_EQ(Messages(), std::vector<std::string>{" Auswertungsfehler ! "}) << line;
    EXPECT_EQ(Red(2, 2, kSize - 2, kSize - 2), 0) << line;
  }
}

TEST_F(PlotCommands, MovedCurveIsRotatedThenShifted) {
  Plot({"BEW(0,0,90,x)"});
  EXPECT_TRUE(RedNear(-5, 5));
  EXPECT_TRUE(RedNear(5, -5));
  EXPECT_FALSE(RedNear(5, 5, 2));
  EXPECT_EQ(Host(0, 50), kBlack);  // the moved plot's frame is black
  ExpectShowSame();
  // A parabola moved up by 2 and right by 3, not rotated; values are not
  // clipped, so the curve leaves the square at the top border naturally.
  Plot({"BEW(3,2,0,x^2/4)"});
  EXPECT_TRUE(RedNear(3, 2));
  EXPECT_TRUE(RedNear(7, 6));
  EXPECT_FALSE(RedNear(0, 2, 2));
  const script::WorldPoint m = script::RotateShift({1, 0}, 1, 2, 90);
  EXPECT_NEAR(m.x, 1, 1e-12);
  EXPECT_NEAR(m.y, 3, 1e-12);
  dialogs.shown.clear();
  Plot({"BEW(1,2,x)"});
  EXPECT_EQ(Messages(), std::vector<std::string>{" Auswertungsfehler ! "});
}

TEST_F(PlotCommands, TangentSegmentsOnlyWhereTheyEndInsideTwiceTheSquare) {
  Plot({"FNT(x^2,10)"});
  // At 0: the horizontal segment from -5 to 5.
  EXPECT_TRUE(RedNear(-4.5, 0, 0));
  EXPECT_TRUE(RedNear(4.5, 0, 0));
  EXPECT_FALSE(RedNear(-7, 0, 1));
  // At 2: y = 4x - 4 around (2, 4).
  EXPECT_TRUE(RedNear(2.5, 6));
  // At -2: y = -4x - 4.
  EXPECT_TRUE(RedNear(-2.5, 6));
  // Whole lines instead of segments.
  Plot({"FNT(x^2,-10)"});
  EXPECT_TRUE(RedNear(-8, 0, 0));
  EXPECT_TRUE(RedNear(8, 0, 0));
  ExpectShowSame();
}

TEST_F(PlotCommands, TangentsWithoutPlacesFailTheLine) {
  Plot({"FNT(x^2,0)"});
  EXPECT_TRUE(formula::vars.ScriptError);
  EXPECT_EQ(Red(2, 2, kSize - 2, kSize - 2), 0);
  formula::vars.ScriptError = false;
  Plot({"FUN()"});
  EXPECT_TRUE(formula::vars.ScriptError);
}

TEST_F(PlotCommands, EscapeEndsAVeryLongSeriesOfTangents) {
  Line("KOR(10,0.5)");
  platform::FeedKeyDown(platform::LatchKey::Escape);
  Line("FNT(x,1e9)");  // would take hours
  platform::FeedKeyUp(platform::LatchKey::Escape);
  EXPECT_LT(Var('x'), -9);
  // In a run it ends the run as well: the third poll is the first of FNT.
  int polls = 0;
  platform::SetKeyPollHook([&](platform::LatchKey k) {
    if (k != platform::LatchKey::Escape || ++polls != 3) return;
    platform::FeedKeyDown(platform::LatchKey::Escape);
    platform::FeedKeyUp(platform::LatchKey::Escape);
  });
  Run({"kor(10,1)", "fnt(x,1e9)", "a = 1", "end."});
  EXPECT_GE(polls, 3);
  EXPECT_EQ(Var('a'), 0);
  EXPECT_TRUE(script::store.ScriptAbort);
}

TEST_F(PlotCommands, HugeTangentCountsEndAtTheRightBorder) {
  // Steps below the precision of x once looped for ever; now there is one
  // place per pixel column at most.
  for (const char* line : {"FNT(x,1e17)", "FNT(x^2,-1e300)", "FNT(x,1e9)", "FNT(x,250)"}) {
    const auto start = std::chrono::steady_clock::now();
    Plot({line});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5) << line;
    EXPECT_FALSE(formula::vars.ScriptError) << line;
    // The walk reaches h; the derivative's last evaluation leaves x just past it.
    EXPECT_NEAR(Var('x'), 10, 0.11) << line;
  }
  // The tangent line y = x runs through the whole square.
  for (double x : {-9.0, 0.0, 9.5}) EXPECT_TRUE(RedNear(x, x)) << x;
}

TEST_F(PlotCommands, NearlyHorizontalLineKeepsItsHeight) {
  // A line far beyond the square at its ends must still cross it at y = 3.
  script::store.CoordHalf = 10;
  script::store.PenWidth = 1;
  script::store.PenColor = kRed;
  script::HostCanvas().pen.color = kRed;
  script::HostCanvas().pen.width = 1;
  script::HostCanvas().pen.style = platform::PenStyle::Solid;
  script::DrawLineThrough({0, 3}, {1, 3 + 1e-12});
  EXPECT_TRUE(RedNear(-5, 3, 0));
  EXPECT_TRUE(RedNear(5, 3, 0));
  script::DrawLineThrough({2, -9}, {2, 0});
  EXPECT_TRUE(RedNear(2, 8, 0));
}

// The golden case with the parabola in the grid, checked on its picture.
TEST_F(PlotCommands, ParabolaInTheGridWithItsPoints) {
  std::ifstream in(std::string(SCRIPT_CASES_DIR) + "/parabola_grid.txt");
  ASSERT_TRUE(in);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.pop_back();
    if (!l.empty()) lines.push_back(l);
  }
  Run(lines);
  ASSERT_EQ(script::store.CoordHalf, 6);
  for (double x : {-3.5, -3.0, -1.0, 0.5, 2.5, 3.3}) EXPECT_TRUE(RedNear(x, x * x / 2 - 2)) << x;
  // The marks: blue crosses (point colour 4) at the vertex, the zeros and P.
  for (auto [x, y] : {std::pair{0.0, -2.0}, {-2.0, 0.0}, {2.0, 0.0}, {3.0, 2.5}}) {
    const script::PixelPoint p = script::WorldToPixel(x, y);
    EXPECT_EQ(Host(p.x - 3, p.y), kBlue) << x << "," << y;
    EXPECT_EQ(Host(p.x, p.y - 3), kBlue) << x << "," << y;
  }
  // Grid lines every second unit, none in between; the frame after the plot is blue.
  auto blueInColumn = [&](double x) {
    const int px = script::WorldToPixel(x, 0).x;
    int n = 0;
    for (int y = 5; y < 60; ++y) n += Host(px, y) == kBlue;
    return n;
  };
  EXPECT_GT(blueInColumn(-4), 15);
  EXPECT_LT(blueInColumn(-5), 5);
  EXPECT_EQ(Host(0, 30), kBlue);
  ExpectShowSame();
}

TEST_F(PlotCommands, InARunTheCommandsPlotToo) {
  Run({"kor(10,1)", "pen(2,2)", "fun(x)", "fnt(x^2,4)", "aff(3,x)", "end."});
  EXPECT_TRUE(RedNear(5, 5));
  EXPECT_TRUE(RedNear(2, 6));
  ExpectShowSame();
  // The checks that a run skips, and the one it keeps.
  // A bad factor is not refused in a run; the formula then fails everywhere.
  EXPECT_TRUE(RunFails("aff(1;2,x)"));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(RunFails("fnt(x,0)"));
  EXPECT_FALSE(RunFails("fun(sqrt(x))"));
  EXPECT_TRUE(RunFails("fun(sqrt(-x))"));  // undefined at the right end
}

}  // namespace
