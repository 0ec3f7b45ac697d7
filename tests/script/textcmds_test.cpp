// Graphic texts: where they land, what they say (seen through the extent of
// their white box, never through glyph shapes) and the font state they set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "script/commands/textcmds.h"

namespace {

using platform::Rgb;
constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kBlue = 0x0000FF;
constexpr Rgb kWhite = platform::kWhite;

struct Box {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // right and bottom exclusive
  bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Box& b) {
  return o << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

class TextCommands : public DrawingFixture {
 protected:
  // The square painted red, so a white box shows; texts in blue.
  void Ground() {
    Line("KOR(10,0.5)");
    Paint(kRed);
    Line("PFA(4)");
    Line("TXR(1)");
  }
  // The bounding box of the pixels that are not red.
  Box Written() {
    Box b{kSize, kSize, -1, -1};
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (Host(x, y) != kRed) {
          b.x1 = std::min(b.x1, x);
          b.y1 = std::min(b.y1, y);
          b.x2 = std::max(b.x2, x + 1);
          b.y2 = std::max(b.y2, y + 1);
        }
    return b;
  }
  // The box a text of the host font makes at (x, y).
  Box Expected(int x, int y, const std::string& text) {
    const platform::Canvas& c = script::HostCanvas();
    return {x, y, x + c.TextWidth(text), y + c.TextHeight(text)};
  }
  Box ExpectedAt(double wx, double wy, const std::string& text) {
    const script::PixelPoint p = script::WorldToPixel(wx, wy);
    return Expected(p.x, p.y, text);
  }
};

TEST_F(TextCommands, TextAtAWorldPointWithItsMarks) {
  struct Case {
    const char* line;
    double x, y;
    const char* written;
  } cases[] = {
      {"TXT(1,1,\"x-\"achse)", 1, 1, " X- Achse"},
      {"TXT(-5,2,Der__Wert_\"ist)", -5, 2, "der wert Ist"},
      {"TXT(a,b,x,\"y)", 2, -3, "x"},  // a = 2, b = -3; a fourth part is dropped
      {"TEX(-8,8,x=<d>)", -8, 8, "x=6.28"},
      {"TEX(-8,0,Punkt_[A])", -8, 0, "PUNKT_A(3/1.5)"},  // with "(" it stays upper case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Ground();
    SetVar('a', 2);
    SetVar('b', -3);
    SetVar('d', 6.28);
    script::store.Points2D[script::PointIndex('A')] = {3, 1.5};
    Line(c.line);
    EXPECT_EQ(Written(), ExpectedAt(c.x, c.y, c.written));
    EXPECT_GT(Count(kBlue, 0, 0, kSize, kSize), 0);
    ExpectShowSame();
    EXPECT_TRUE(Messages().empty());
  }
}

TEST_F(TextCommands, NoThirdPartWritesNothingEvenAfterAnotherText) {
  // In a run the point check is skipped, and the parts of the earlier TXT
  // are still in the argument buffer.
  Run({"kor(10,0.5)", "txr(1)", "txt(1,1,abc)", "pfa(2)", "txt(-5,-5)", "tex(-5,-5,,)", "end."});
  EXPECT_EQ(Count(kRed, 0, 0, kSize, kSize), 0);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(TextCommands, TheBoxKeepsThePenAndGoesWithTheSetting) {
  Ground();
  Line("PEN(3,2)");
  Line("TXT(0,0,abc)");
  // The white outline is drawn with the pen's width around the box.
  Box wide = ExpectedAt(0, 0, "abc");
  wide = {wide.x1 - 1, wide.y1 - 1, wide.x2 + 1, wide.y2 + 1};
  EXPECT_EQ(Written(), wide);
  EXPECT_EQ(script::HostCanvas().pen.color, kRed);
  EXPECT_EQ(script::HostCanvas().brush.style, platform::BrushStyle::Clear);
  // TXR(0) alone switches the box off: the text on red, blue pixels only.
  struct Case {
    const char* line;
    bool boxed;
  } cases[] = {{"TXR(0)", false}, {"TXR(2)", true}, {"TXR()", true}, {"TXR( 0 )", false}};
  for (const Case& c : cases) {
    Line(c.line);
    EXPECT_EQ(script::store.TextBoxed, c.boxed) << c.line;
  }
  Ground();
  Line("TXR(0)");
  Line("TXT(0,0,abc)");
  const Box b = ExpectedAt(0, 0, "abc");
  EXPECT_EQ(Count(kWhite, b.x1, b.y1, b.x2, b.y2), 0);
  EXPECT_GT(Count(kBlue, b.x1, b.y1, b.x2, b.y2), 0);
}

TEST_F(TextCommands, TextLinesAtTheirRows) {
  // 200 pixels: x = 200 div 46 + 10 = 14, y = 200 div 26 * n - 2 = 7n - 2.
  struct Case {
    const char* line;
    int row;
    const char* written;
  } cases[] = {
      {"txz(2, Hallo  Welt)", 2, " Hallo  Welt "},
      {"TXZ(25,x)", 25, "x "},
      {"TXZ(30,Hallo)", 1, "Hallo "},
      {"TXZ(0,Hallo)", 1, "Hallo "},
      {"TXZ(a,Hallo)", 1, "Hallo "},  // a = 2.5
      {"TXZ(b,Hallo)", 3, "Hallo "},  // b = 3
      {"TXZ(3,FunTex1)", 3, "y = x^2"},
      {"TXZ(3,funtex2)", 3, "y = "},
      {"TXV(4,d = <d> in [A])", 4, "d = 6.28 in A(3/1.5) "},
      {"TXV(4,<funtex1>)", 4, "x^2 "},
      {"txz(,Hallo)", 1, "Hallo "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Ground();
    SetVar('a', 2.5);
    SetVar('b', 3);
    SetVar('d', 6.28);
    script::store.Points2D[script::PointIndex('A')] = {3, 1.5};
    formula::vars.Funtex1 = "x^2";
    Line(c.line);
    EXPECT_EQ(script::TextLinePosition(c.row), (script::PixelPoint{14, 7 * c.row - 2}));
    EXPECT_EQ(Written(), Expected(14, 7 * c.row - 2, c.written));
    ExpectShowSame();
    EXPECT_EQ(buffer.Line(0), c.line);  // kept as written
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(TextCommands, FontNameAndItsStyle) {
  struct Case {
    const char* line;
    const char* name;
    bool bold;
  } cases[] = {
      {"TXN(Courier_New)", "COURIER NEW", true}, {"TXN(courier)", "COURIER", true},
      {"TXN(ms_linedraw)", "MS LINEDRAW", true}, {"TXN(Arial)", "ARIAL", false},
      {"TXN(Symbol)", "SYMBOL", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    script::store.SavedFontStyle = false;
    Line(c.line);
    for (platform::Canvas* canvas : {&script::HostCanvas(), &script::ShowCanvas()}) {
      EXPECT_EQ(canvas->font.name, c.name);
      EXPECT_EQ(canvas->font.bold, c.bold);
    }
  }
  // Other names take the remembered style.
  script::store.SavedFontStyle = true;
  Line("TXN(Arial)");
  EXPECT_TRUE(script::ShowCanvas().font.bold);
}

TEST_F(TextCommands, BoldAndSizeFollowTheScreen) {
  struct Case {
    int screenHeight;
    const char* line;
    int size;    // -1: unchanged
    bool bold;
    bool message;
  } cases[] = {
      // 768 pixels: the bold setting allows bold, the standard size is 12.
      {768, "TXF(1)", -1, true, false},
      {768, "TXF(0.5)", -1, false, false},
      {768, "TXF(1.2)", -1, true, true},  // refused: the style stays
      {768, "TXG(-2)", 10, true, false},
      {768, "TXG(0)", 12, true, false},
      {768, "TXG(3)", 15, true, false},   // the remembered style
      {768, "TXG(1,2)", -1, true, true},
      // 1024 pixels: no bold, 2 points more.
      {1024, "TXF(1)", -1, false, false},
      {1024, "TXG(0)", 14, false, false},
      {1024, "TXG(-2)", 12, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenHeight << " " << c.line);
    platform::SetScreen(platform::ScreenInfo{1280, c.screenHeight, 96});
    script::store.GraphFontBold = c.screenHeight <= 800;
    script::HostCanvas().font.bold = true;
    script::HostCanvas().font.size = 99;
    dialogs.shown.clear();
    Line(c.line);
    const platform::Canvas& host = script::HostCanvas();
    const platform::Canvas& show = script::ShowCanvas();
    EXPECT_EQ(host.font.size, c.size < 0 ? 99 : c.size);
    EXPECT_EQ(host.font.bold, c.bold);
    if (!c.message) {
      EXPECT_EQ(show.font.bold, c.bold);
      if (c.line[2] == 'G') {
        EXPECT_EQ(show.font.size, c.size);
      }
    }
    EXPECT_EQ(Messages().size(), c.message ? 1u : 0u);
  }
}

TEST_F(TextCommands, OnABigScreenTheSideTextLineHasTheStandardSize) {
  platform::SetScreen(platform::ScreenInfo{1280, 1024, 96});
  Line("TXG(3)");
  Line("TXZ(1,Hallo)");
  EXPECT_EQ(script::HostCanvas().font.size, 17);
  EXPECT_EQ(script::ShowCanvas().font.size, 14);
}

}  // namespace
