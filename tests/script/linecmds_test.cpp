// Straight lines and tangents on the pixels: plotted from their equations as
// written, vertical and angled lines as segments across the square, and the
// touching points against points computed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

using platform::Rgb;
constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kBlue = 0x0000FF;
constexpr Rgb kBlack = platform::kBlack;
constexpr Rgb kWhite = platform::kWhite;

class LineCommands : public DrawingFixture {
 protected:
  void TearDown() override {
    formula::EscapeHook = nullptr;
    DrawingFixture::TearDown();
  }
  // A white square without axes and a red pen.
  void Draw() {
    Line("KOR(10,0.5)");
    Line("PEN(1,2)");
  }
  // The cross of a point mark in the point colour.
  bool Marked(double x, double y) {
    const script::PixelPoint p = script::WorldToPixel(x, y);
    return Host(p.x - 3, p.y) == kBlack && Host(p.x, p.y - 3) == kBlack;
  }
  int RedInColumn(double x) {
    const int px = script::WorldToPixel(x, 0).x;
    return Count(kRed, px, 0, px + 1, kSize);
  }
};

TEST_F(LineCommands, ThroughTwoPointsAsWrittenOrVertical) {
  Draw();
  SetPoint('A', -2, 1);
  SetPoint('B', 7, 5);
  Line("DEZ(0)");  // the equation reads y = 0 * x + 2
  Line("GER(A,B)");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"GER(A,B)", "    y = 0 * x + 2", "    k = 0", "    d = 2"}));
  EXPECT_TRUE(Near(kRed, -8, 2, 0));
  EXPECT_TRUE(Near(kRed, 8, 2, 0));
  EXPECT_FALSE(Near(kRed, 8, 8 * 4.0 / 9 + 17.0 / 9, 1));  // not the exact line
  EXPECT_TRUE(Marked(-2, 1));
  EXPECT_TRUE(Marked(7, 5));
  EXPECT_EQ(Host(0, 50), kBlue);  // plotted: the plot's frame
  ExpectShowSame();

  Draw();
  Line("DEZ(2)");
  SetPoint('D', 3, 1);
  SetPoint('E', 3, 5);
  Line("GER(D,E)");
  EXPECT_GE(RedInColumn(3), kSize - 2);
  EXPECT_EQ(Count(kRed, 0, 0, kSize, kSize), RedInColumn(3));
  EXPECT_EQ(Host(0, 50), kWhite);  // a segment, no plot
  ExpectShowSame();
}

TEST_F(LineCommands, PerpendicularThroughItsFoot) {
  Draw();
  SetPoint('A', -2, 1);
  SetPoint('B', 7, 5);
  SetPoint('C', 2, 8);
  Line("LOT(C,A,B)");  // y = -2.25 x + 12.5, foot (3.94, 3.64)
  for (double x : {2.0, 3.94, 5.0}) EXPECT_TRUE(Near(kRed, x, -2.25 * x + 12.5)) << x;
  EXPECT_TRUE(Marked(2, 8));
  EXPECT_FALSE(Marked(3.94, 3.64));  // the foot is only written
  EXPECT_EQ(Point('S').X, 0);
  // Onto a horizontal line: the vertical through A.
  Draw();
  SetPoint('G', -3, -1);
  SetPoint('H', 4, -1);
  Line("LOT(C,G,H)");
  EXPECT_GE(RedInColumn(2), kSize - 2);
}

TEST_F(LineCommands, AtAnAngleASegmentAcrossTheSquare) {
  Draw();
  SetPoint('M', 5, 0);
  Line("GWG(O,M,45)");  // O is (0, 0): y = x
  for (double x : {-9.5, 0.0, 9.5}) EXPECT_TRUE(Near(kRed, x, x, 0)) << x;
  EXPECT_EQ(Host(0, 50), kWhite);
  EXPECT_EQ(buffer.Line(1), "    y = 1.00 * X + 0.00");
  Draw();
  Line("GWG(O,M,90)");
  EXPECT_GE(RedInColumn(0), kSize - 2);
  // Steep but not vertical: drawn nearly vertical through A, not lost.
  Draw();
  Line("GWG(O,M,-90)");
  EXPECT_GE(RedInColumn(0), kSize - 4);
  ExpectShowSame();
}

TEST_F(LineCommands, TangentsTouchTheirCurvesAtTheComputedPoints) {
  Draw();
  Line("TKP(x^2/4,2)");  // y = x - 1 at T(2, 1)
  for (double x : {-6.0, 0.0, 6.0}) EXPECT_TRUE(Near(kRed, x, x - 1)) << x;
  EXPECT_TRUE(Marked(2, 1));
  EXPECT_NEAR(Point('T').X, 2, 1e-12);
  EXPECT_NEAR(Point('T').Y, 1, 1e-12);

  // From (0, -4) to y = x^2/4: touching at (4, 4), y = 2x - 4.
  Draw();
  Line("TNG(x^2/4,0,-4,0,8)");
  for (double x : {-2.0, 1.0, 5.0}) EXPECT_TRUE(Near(kRed, x, 2 * x - 4)) << x;
  EXPECT_NEAR(Point('T').X, 4, 1e-6);
  EXPECT_NEAR(Point('T').Y, 4, 1e-6);
  EXPECT_TRUE(Marked(4, 4));
  // By hand P is marked and stored too.
  EXPECT_TRUE(Marked(0, -4));
  EXPECT_EQ(Point('P').Y, -4);
  EXPECT_EQ(Lines()[2], "    = T(4.00,4.00)");
  ExpectShowSame();

  // In a run P is neither marked nor stored.
  Run({"kor(10,0.5)", "tng(x^2/4,0,-4,0,8)", "end."});
  EXPECT_FALSE(Marked(0, -4));
  EXPECT_EQ(Point('P').Y, 0);
}

TEST_F(LineCommands, AStoppedOrFailedSearchWritesNothing) {
  Draw();
  formula::EscapeHook = [] { return true; };
  Line("TNG(x^2,0,-1,0,3)");
  EXPECT_EQ(Lines(), std::vector<std::string>{"TNG(x^2,0,-1,0,3)"});
  EXPECT_EQ(Messages(), std::vector<std::string>{"Prozess abgebrochen !"});
  formula::EscapeHook = nullptr;
  // An interval that can no longer be halved ends the search as well.
  dialogs.shown.clear();
  Line("TNG(x^2,0,1,-1e300,1e300)");
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Prozess abgebrochen !"});
  EXPECT_EQ(Count(kRed, 0, 0, kSize, kSize), 0);
  // In a run the message shows too, and the flag stays for iferror.
  dialogs.shown.clear();
  formula::EscapeHook = [] { return true; };
  EXPECT_TRUE(RunFails("tng(x^2,0,-1,0,3)"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Prozess abgebrochen !"});
}

}  // namespace
