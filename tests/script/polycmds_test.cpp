// Point maps, polylines and their images: the arithmetic, the names of the
// images, and the chains on the pixels of both pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixture.h"
#include "script/commands/planepoints.h"

namespace {

using platform::Rgb;
using script::Point2D;
constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kBlue = 0x0000FF;

void ExpectPoint(Point2D got, Point2D want) {
  EXPECT_NEAR(got.X, want.X, 1e-12);
  EXPECT_NEAR(got.Y, want.Y, 1e-12);
}

TEST(PlanePoints, ReflectionInEveryKindOfAxis) {
  struct Case {
    Point2D p, a, b, want;
  } cases[] = {
      {{3, 1}, {0, 0}, {0, 5}, {-3, 1}},   // vertical axis, point right of it
      {{-2, 4}, {1, 0}, {1, 7}, {4, 4}},   // vertical axis, point left of it
      {{3, 1}, {0, 0}, {1, 1}, {1, 3}},    // below y = x
      {{1, 3}, {0, 0}, {1, 1}, {3, 1}},    // above y = x
      {{2, 2}, {0, 0}, {1, 1}, {2, 2}},    // on the axis
      {{0, 3}, {0, 1}, {4, 1}, {0, -1}},   // horizontal axis
      {{1, 0}, {0, 1}, {2, 3}, {-1, 2}},   // y = x + 1
      {{5, 1}, {2, 2}, {2, 2}, {-1, 1}},   // A = B: the vertical through A
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.X << "," << c.p.Y << " in " << c.a.X << "," << c.a.Y
                                    << " - " << c.b.X << "," << c.b.Y);
    ExpectPoint(script::ReflectPoint(c.p, c.a, c.b), c.want);
  }
}

TEST(PlanePoints, RotationStretchAndDistanceAboutOtherCentres) {
  ExpectPoint(script::RotatePoint({2, 1}, {1, 1}, 90), {1, 2});
  ExpectPoint(script::RotatePoint({2, 1}, {1, 1}, -90), {1, 0});
  ExpectPoint(script::RotatePoint({3, 3}, {1, 1}, 180), {-1, -1});
  ExpectPoint(script::ScalePoint({3, 1}, {2, 0}, -1), {1, -1});
  ExpectPoint(script::ScalePoint({3, 1}, {2, 0}, 3), {5, 3});
  ExpectPoint(script::ShiftPoint({3, 1}, -1, 2.5), {2, 3.5});
  ExpectPoint(script::PointAtDistance({1, 1}, {4, 5}, 10), {7, 9});
  ExpectPoint(script::PointAtDistance({1, 1}, {4, 5}, -5), {-2, -3});
  EXPECT_THROW(script::PointAtDistance({1, 1}, {1, 1}, 2), std::domain_error);
  EXPECT_TRUE(script::SamePoint({1, 2}, {1, 2}));
  EXPECT_FALSE(script::SamePoint({1, 2}, {1, 2 + 1e-15}));
}

class PolylineCommands : public DrawingFixture {
 protected:
  // A white square without axes, a red pen and a triangle.
  void Draw() {
    Line("KOR(10,0.5)");
    Line("PEN(1,2)");
    SetPoint('A', -5, -5);
    SetPoint('B', 5, -5);
    SetPoint('C', 0, 5);
    SetPoint('O', 0, 0);
  }
  // The line executed by hand; the lines it inserted.
  std::vector<std::string> Exec(const std::string& text) {
    Line(text);
    std::vector<std::string> lines = Lines();
    lines.erase(lines.begin());
    return lines;
  }
};

TEST_F(PolylineCommands, LinDrawsTheChainOnBothPicturesAndKeepsItsPoints) {
  Draw();
  EXPECT_TRUE(Exec("LIN(A,B,C)").empty());
  EXPECT_TRUE(Near(kRed, 0, -5, 0));   // A-B
  EXPECT_TRUE(Near(kRed, 2.5, 0, 0));  // B-C
  EXPECT_FALSE(Near(kRed, -2.5, 0));   // open: no C-A
  ExpectShowSame();
  EXPECT_TRUE(script::store.PolygonStored);
  const double want[] = {6, -5, -5, 5, -5, 0, 5};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(formula::vars.ResultValue[i], want[i]) << i;

  Line("LIN(A,B,C,A)");
  EXPECT_TRUE(Near(kRed, -2.5, 0, 0));  // closed
  EXPECT_EQ(formula::vars.ResultValue[0], 8);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PolylineCommands, TheImageIsOneChainOfItsOwnInThePenOfTheMoment) {
  Draw();
  Line("LIN(A,B,C)");
  Line("PEN(1,4)");
  EXPECT_EQ(Exec("NSC(2,0)"), (std::vector<std::string>{"    = D(-3.00,-5.00)", "    = E(7.00,-5.00)",
                                                       "    = F(2.00,5.00)"}));
  EXPECT_TRUE(Near(kBlue, 6, -5, 0));    // D-E beyond B
  EXPECT_TRUE(Near(kBlue, 4.5, 0, 0));   // E-F
  // It starts at D, not where LIN left the pen (C).
  EXPECT_FALSE(Near(kBlue, -1.5, 0, 2));
  ExpectShowSame();
  EXPECT_FALSE(script::store.PolygonStored);
  // Used up: the next map does nothing, also no message.
  EXPECT_TRUE(Exec("NDR(O,90)").empty());
  EXPECT_TRUE(Messages().empty());
  // No map stored its images.
  EXPECT_EQ(Point('D').X, 0);
}

TEST_F(PolylineCommands, StretchStoresAndMarksItsImagesAtOnce) {
  Draw();
  Line("PFA(4)");
  Line("LIN(A,B,C)");
  const std::vector<std::string> lines = Exec("NST(O,0.5)");
  EXPECT_EQ(lines.size(), 3u);
  ExpectPoint(Point('D'), {-2.5, -2.5});
  ExpectPoint(Point('E'), {2.5, -2.5});
  ExpectPoint(Point('F'), {0, 2.5});
  for (char n : {'D', 'E', 'F'}) {
    const script::PixelPoint p = script::WorldToPixel(Point(n).X, Point(n).Y);
    EXPECT_EQ(Host(p.x - 3, p.y), kBlue) << n;  // the cross in the point colour
    EXPECT_EQ(Host(p.x, p.y + 2), kBlue) << n;
  }
  EXPECT_TRUE(Near(kRed, 0, -2.5, 0));  // the chain in the pen
  ExpectShowSame();
}

TEST_F(PolylineCommands, WhatEachCommandShows) {
  struct Case {
    const char* line;
    bool inUse;
    bool caption;
  } cases[] = {
      {"SCH(A,1,1)", true, true}, {"DRE(A,O,1)", true, true}, {"SPI(A,O,B)", true, true},
      {"STR(A,O,2)", true, true}, {"LIN(A,B)", false, false}, {"NSC(1,1)", true, true},
      {"NDR(O,1)", true, true},   {"NSP(O,B)", true, false},  {"NST(O,2)", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    testsupport::ResetModules();
    script::Host();
    script::SetGraphicSize(kSize);
    SetPoint('A', 1, 1);
    SetPoint('B', 2, 3);
    if (c.line[0] == 'N') Line("LIN(A,B)");
    Line(c.line);
    EXPECT_EQ(script::GraphicInUse(), c.inUse);
    EXPECT_EQ(script::CaptionPanelVisible(), c.caption);
  }
}

TEST_F(PolylineCommands, NamesPastTheLastCharacterGetNoLineAndPastTheStoreNoEntry) {
  Draw();
  SetPoint('A', 1, 2);
  // A hundred times A: closed, the images named from code 164 on.
  std::string args = "A";
  for (int i = 1; i < 100; ++i) args += ",A";
  Line("LIN(" + args + ")");
  ASSERT_EQ(formula::vars.ResultValue[0], 200);
  script::Point2D before[script::kPointEntries];
  std::copy(std::begin(script::store.Points2D), std::end(script::store.Points2D), before);
  const std::vector<std::string> lines = Exec("NST(O,1)");
  ASSERT_EQ(lines.size(), 92u);  // codes 164..255
  EXPECT_EQ(lines.front(), "    = \xA4(1.00,2.00)");
  EXPECT_EQ(lines.back(), "    = \xFF(1.00,2.00)");
  // Entry 100 is the last one; nothing else of the store changed.
  ExpectPoint(script::store.Points2D[100], {1, 2});
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(script::SamePoint(script::store.Points2D[i], before[i])) << i;
}

TEST_F(PolylineCommands, AnotherCommandsVectorIsWhatTheMapsTake) {
  Draw();
  Line("LIN(A,B,C)");
  Line("QUA(1,-3,2)");  // kind 2, the roots 2 and 1: one point, closed
  EXPECT_EQ(Exec("NSC(0,0)"), std::vector<std::string>{"    = A(2.00,1.00)"});
  // A count that is no count: no line, no read past the vector.
  for (double n : {1e300, -7.0, std::nan("")}) {
    SCOPED_TRACE(n);
    Line("LIN(A,B,C)");
    formula::vars.ResultValue[0] = n;
    EXPECT_TRUE(Exec("NDR(O,30)").empty());
    EXPECT_FALSE(script::store.PolygonStored);
  }
}

TEST_F(PolylineCommands, TheKeptPolylineOutlivesARun) {
  Run({"A(1,1)", "B(2,2)", "lin(A,B)", "end."});
  EXPECT_TRUE(script::store.PolygonStored);
  Run({"nsc(1,1)", "end."});
  EXPECT_EQ(buffer.Line(1), "    = C(2.00,2.00)");
  EXPECT_EQ(buffer.Line(2), "    = D(3.00,3.00)");
  EXPECT_FALSE(script::store.PolygonStored);
}

TEST_F(PolylineCommands, FaultsInTheArithmeticWriteNothing) {
  Run({"A(1e300,1e300)", "O(0,0)", "str(A,O,1e300)", "iferror(2)", "a = 1", "b = 2", "end."});
  EXPECT_EQ(Var('a'), 0);
  EXPECT_EQ(Var('b'), 2);
  EXPECT_EQ(buffer.Line(3), "iferror(2)");
  Draw();
  SetPoint('A', 1e300, 1e300);
  EXPECT_TRUE(Exec("STR(A,O,1e300)").empty());
  EXPECT_TRUE(formula::vars.ScriptError);
}

}  // namespace
