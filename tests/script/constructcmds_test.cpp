// Plane constructions on the pixels: the marks of the bisector and of the
// intersection, the labels of segments and angles against the same text
// written straight onto the ground, and the arrow that a second drawing removes.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

using platform::Rgb;
constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kGreen = 0x008000;
constexpr Rgb kBlue = 0x0000FF;
constexpr Rgb kBlack = platform::kBlack;
constexpr Rgb kWhite = platform::kWhite;

class ConstructionCommands : public DrawingFixture {
 protected:
  void TearDown() override {
    formula::EscapeHook = nullptr;
    DrawingFixture::TearDown();
  }
  // A square without axes, painted red on both images.
  void Ground() {
    Line("KOR(10,0.5)");
    Paint(kRed);
  }
  // The host picture with text written onto it at (x, y) in the font of
  // the host canvas under the given name and colour, no box.
  QImage WrittenOnto(const QImage& ground, int x, int y, const std::string& text, const std::string& font,
                     Rgb color) {
    QImage want = ground.copy();
    platform::Canvas c(&want);
    c.font = script::HostCanvas().font;
    c.font.name = font;
    c.font.color = color;
    c.TextOut(x, y, text);
    return want;
  }
  QImage HostPicture() const { return script::HostImage().picture.copy(); }
  bool Marked(double x, double y) {
    const script::PixelPoint p = script::WorldToPixel(x, y);
    return Host(p.x - 3, p.y) == kBlack && Host(p.x, p.y - 3) == kBlack;
  }
};

TEST_F(ConstructionCommands, BisectorAndIntersectionMarkTheirPoints) {
  Line("KOR(10,0.5)");
  SetPoint('A', 0, 0);
  SetPoint('B', 4, 2);
  Line("PEN(1,2)");
  Line("SSM(A,B)");  // y = -2x + 5 through M(2, 1)
  EXPECT_TRUE(Marked(2, 1));
  for (double x : {0.0, 2.0, 4.0}) EXPECT_TRUE(Near(kRed, x, -2 * x + 5)) << x;
  EXPECT_EQ(Lines()[4], "    = Z(2.00,1.00)");
  // The vertical bisector: a segment across the square.
  Line("KOR(10,0.5)");
  Line("PEN(1,2)");
  SetPoint('C', 4, 0);
  Line("SSM(A,C)");
  const int column = script::WorldToPixel(2, 0).x;
  EXPECT_GE(Count(kRed, column, 0, column + 1, kSize), kSize - 2);
  const script::PixelPoint m = script::WorldToPixel(2, 0);
  EXPECT_EQ(Host(m.x - 3, m.y), kBlack);  // the mark, under the line

  Line("KOR(10,0.5)");
  Line("SFF(x^2,4,-5,0)");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"SFF(x^2,4,-5,0)", "    = S(-2.00,4.00)"}));
  EXPECT_TRUE(Marked(-2, 4));
  EXPECT_NEAR(Point('S').X, -2, 1e-7);
  EXPECT_NEAR(Point('S').Y, 4, 1e-6);
  ExpectShowSame();
}

TEST_F(ConstructionCommands, AStoppedOrEndlessSearchAndABadIntervalWriteNothing) {
  struct Case {
    const char* line;
    bool escape;
    const char* message;
  } cases[] = {
      {"SFF(x^2,4,0,-5)", false, " Auswertungsfehler ! "},
      {"SFF(x^2,4,-5)", false, " Auswertungsfehler ! "},
      {"SFF(x^2,-1,-3,3)", false, "Prozess abgebrochen !"},  // no intersection: the search ends
      {"SFF(x^2,4,-5,0)", true, "Prozess abgebrochen !"},
  };
  for (const Case& c : cases) {
    dialogs.shown.clear();
    formula::EscapeHook = c.escape ? std::function<bool()>([] { return true; }) : nullptr;
    EXPECT_EQ(Exec(c.line), std::vector<std::string>{}) << c.line;
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.line;
  }
  // In a run the wrong interval is refused too, with the flag for iferror.
  formula::EscapeHook = nullptr;
  dialogs.shown.clear();
  EXPECT_TRUE(RunFails("sff(x^2,4,0,-5)"));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ConstructionCommands, SegmentLabelAtTheMidpointInThePenColour) {
  Ground();
  Line("PEN(1,4)");
  Line("PFA(3)");  // the point colour plays no part
  SetPoint('A', -6, 2);
  SetPoint('B', 2, 6);
  const QImage ground = HostPicture();
  Line("LIB(A,B,Seite_C)");
  const script::PixelPoint m = script::WorldToPixel(-2, 4);
  EXPECT_EQ(HostPicture(), WrittenOnto(ground, m.x, m.y, "seite_c", "Arial", kBlue));
  EXPECT_EQ(script::HostCanvas().font.color, kBlue);
  EXPECT_EQ(script::ShowCanvas().font.color, kBlue);
  ExpectShowSame();
  // A number as label counts one value; more than two after the points is refused.
  for (const char* line : {"LIB(A,B,12)", "LIB(A,B)"}) {
    dialogs.shown.clear();
    Line(line);
    EXPECT_TRUE(Messages().empty()) << line;
  }
  Line("LIB(A,B,3,4,5)");
  EXPECT_EQ(Messages(), std::vector<std::string>{" Auswertungsfehler ! "});
}

TEST_F(ConstructionCommands, LabelsOnTheirBoxWhileTextsAreBoxed) {
  Ground();
  Line("TXR(1)");
  SetPoint('A', 0, 0);
  SetPoint('B', 4, 0);
  Line("LIB(A,B,ab)");
  const script::PixelPoint m = script::WorldToPixel(2, 0);
  const platform::Canvas& host = script::HostCanvas();
  const int w = host.TextWidth("ab"), h = host.TextHeight("ab");
  // No red left inside the box, and red all round it.
  EXPECT_EQ(Count(kRed, m.x, m.y, m.x + w, m.y + h), 0);
  EXPECT_EQ(Count(kRed, 0, 0, kSize, kSize), kSize * kSize - w * h);
}

TEST_F(ConstructionCommands, AngleLabelInGreekOnTheBisector) {
  Ground();
  Line("PFA(4)");
  Line("TXN(Courier_New)");
  SetPoint('A', 4, 0);
  SetPoint('B', 0, 0);
  SetPoint('C', 0, 4);
  SetVar('r', 2);
  const QImage ground = HostPicture();
  Line("WIB(A,B,C,r,a)");
  // B + 2 * ((1, 0) + (0, 1)), 5 pixels left and 10 up.
  const script::PixelPoint p = script::WorldToPixel(2, 2);
  EXPECT_EQ(HostPicture(), WrittenOnto(ground, p.x - 5, p.y - 10, "a", "Symbol", kBlue));
  EXPECT_NE(HostPicture(), WrittenOnto(ground, p.x - 5, p.y - 10, "a", "COURIER NEW", kBlue));
  EXPECT_EQ(script::HostCanvas().font.name, "COURIER NEW");
  EXPECT_EQ(script::ShowCanvas().font.name, "COURIER NEW");
  ExpectShowSame();

  struct Case {
    const char* line;
    bool message;
    bool error;
  } cases[] = {
      {"WIB(A,B,C,0,a)", true, false},
      {"WIB(A,B,C,a)", true, false},
      {"WIB(B,B,C,1,a)", false, true},  // a leg of length 0
  };
  for (const Case& c : cases) {
    dialogs.shown.clear();
    formula::vars.ScriptError = false;
    const QImage before = HostPicture();
    Line(c.line);
    EXPECT_EQ(HostPicture(), before) << c.line;
    EXPECT_EQ(Messages().size(), c.message ? 1u : 0u) << c.line;
    EXPECT_EQ(formula::vars.ScriptError, c.error) << c.line;
  }
}

TEST_F(ConstructionCommands, ArrowDrawnTwiceIsGone) {
  Line("KOR(10,1)");
  Line("PEN(3,2)");
  Line("PFA(6)");
  SetPoint('A', -8, -4);
  SetPoint('B', 8, 4);
  const QImage before = HostPicture();
  Line("PFL(A,B,2,4)");
  // The shaft in blue, the barbs ending a twentieth of its length beside it.
  for (double t : {0.2, 0.5, 0.8}) EXPECT_TRUE(Near(kBlue, -8 + 16 * t, -4 + 8 * t)) << t;
  EXPECT_TRUE(Near(kBlue, 6.4 - 0.4, 3.2 + 0.8));
  EXPECT_TRUE(Near(kBlue, 6.4 + 0.4, 3.2 - 0.8));
  EXPECT_TRUE(script::GraphicInUse());
  EXPECT_TRUE(script::CaptionPanelVisible());
  ExpectShowSame();
  // The pen is as it was, the point colour untouched.
  for (const platform::Canvas* c : {&script::HostCanvas(), &script::ShowCanvas()}) {
    EXPECT_EQ(c->pen.color, kRed);
    EXPECT_EQ(c->pen.width, 3);
    EXPECT_EQ(c->pen.mode, platform::PenMode::Copy);
  }
  EXPECT_EQ(script::store.PointColor, 0xFF00FFu);
  Line("PFL(A,B,2,4)");
  EXPECT_EQ(HostPicture(), before);
  ExpectShowSame();
}

TEST_F(ConstructionCommands, ArrowColourCodes) {
  // The code is a number of its own: variables stand only for the width.
  struct Case {
    const char* code;
    Rgb color;
  } cases[] = {{"0", kWhite}, {"1", kBlack}, {"2", kRed}, {"3", kGreen}, {"4", kBlue}, {"5", 0xFFFF00},
               {"6", 0xFF00FF}, {"7", 0x00FFFF}, {"8", kWhite}, {"2.5", kRed}, {"3.5", kBlue},
               {"9", kBlack}, {"-1", kBlack}, {"1e300", kBlack}};
  SetPoint('A', -8, 0);
  SetPoint('B', 8, 0);
  SetVar('d', 1);
  for (const Case& c : cases) {
    Line("KOR(10,0.5)");
    Line(std::string("PFL(A,B,d,") + c.code + ")");
    const script::PixelPoint p = script::WorldToPixel(0, 0);
    EXPECT_EQ(Host(p.x, p.y), c.color) << c.code;
  }
  // Any width is drawn, the widest no wider than the square.
  Line("KOR(10,0.5)");
  Line("PFL(A,B,1e300,2)");
  EXPECT_EQ(Count(kRed, 0, 0, kSize, kSize), kSize * kSize);
}

TEST_F(ConstructionCommands, FontHintInThreeLines) {
  Line("MLD(0)");
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "Wenn keine Anzeige von Mathematiksymbolen,\r"
                            "dann den Zeichensatz \"linedraw.ttf\" nach  \r"
                            "C:\\WINDOWS\\FONT kopieren und installieren."});
}

}  // namespace
