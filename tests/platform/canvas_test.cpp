#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <string>

using platform::Canvas;
using platform::kBlack;
using platform::kWhite;
using platform::Rgb;

namespace {

constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kBlue = 0x0000FF;

// The picture as rows of characters: '#' for black, '.' for white, 'r' red,
// 'b' blue, '?' anything else.
std::string Art(const Canvas& c) {
  std::string out;
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      Rgb p = c.Pixel(x, y);
      out += p == kBlack ? '#' : p == kWhite ? '.' : p == kRed ? 'r' : p == kBlue ? 'b' : '?';
    }
    out += '\n';
  }
  return out;
}

struct Fixture {
  QImage img;
  Canvas c;
  Fixture(int w, int h) : img(platform::NewBitmap(w, h)), c(&img) {}
};

}  // namespace

TEST(Canvas, NewBitmapIsWhite24Bit) {
  QImage img = platform::NewBitmap(3, 2);
  EXPECT_EQ(img.format(), QImage::Format_RGB888);
  Canvas c(&img);
  EXPECT_EQ(Art(c), "...\n...\n");
}

TEST(Canvas, LineToLeavesOutItsEndPixel) {
  struct Case {
    int x0, y0, x1, y1;
    const char* art;
  } cases[] = {
      {0, 0, 4, 0, "####.\n.....\n.....\n"},
      {4, 2, 0, 2, ".....\n.....\n.####\n"},
      {0, 0, 2, 2, "#....\n.#...\n.....\n"},
      {1, 0, 1, 2, ".#...\n.#...\n.....\n"},
      {2, 1, 2, 1, ".....\n.....\n.....\n"},  // a zero-length line draws nothing
  };
  for (const Case& k : cases) {
    Fixture f(5, 3);
    f.c.MoveTo(k.x0, k.y0);
    f.c.LineTo(k.x1, k.y1);
    EXPECT_EQ(Art(f.c), k.art) << k.x0 << "," << k.y0 << " -> " << k.x1 << "," << k.y1;
    EXPECT_EQ(f.c.PenPos(), QPoint(k.x1, k.y1));
  }
}

TEST(Canvas, ConsecutiveLinesJoinWithoutGapOrDoubleXor) {
  // In xor mode a pixel drawn twice would vanish: the shared corner must be drawn once.
  Fixture f(4, 4);
  f.c.pen.mode = platform::PenMode::Xor;
  f.c.pen.color = kWhite;  // white xor white = black
  f.c.MoveTo(0, 0);
  f.c.LineTo(3, 0);
  f.c.LineTo(3, 3);
  EXPECT_EQ(Art(f.c), "####\n...#\n...#\n....\n");
  // Drawing the same again restores the picture.
  f.c.MoveTo(0, 0);
  f.c.LineTo(3, 0);
  f.c.LineTo(3, 3);
  EXPECT_EQ(Art(f.c), "....\n....\n....\n....\n");
}

TEST(Canvas, DottedAndDashedPenPatterns) {
  Fixture f(26, 2);
  f.c.pen.style = platform::PenStyle::Dot;
  f.c.MoveTo(0, 0);
  f.c.LineTo(12, 0);
  f.c.pen.style = platform::PenStyle::Dash;
  f.c.MoveTo(0, 1);
  f.c.LineTo(26, 1);
  EXPECT_EQ(Art(f.c), "###...###.................\n"
                      "##################......##\n");
}

TEST(Canvas, NotModeInvertsUnderThePen) {
  Fixture f(3, 1);
  f.c.SetPixel(1, 0, kRed);
  f.c.pen.mode = platform::PenMode::Not;
  f.c.MoveTo(0, 0);
  f.c.LineTo(3, 0);
  EXPECT_EQ(f.c.Pixel(0, 0), kBlack);
  EXPECT_EQ(f.c.Pixel(1, 0), 0x00FFFFu);
}

// The same line drawn twice in NotXor mode leaves the picture as it was,
// thin or wide, on white and on a coloured pixel.
TEST(Canvas, NotXorModeDrawnTwiceRestoresThePicture) {
  for (int width : {1, 3}) {
    Fixture f(9, 7);
    f.c.SetPixel(4, 3, kRed);
    const QImage before = f.img.copy();
    f.c.pen.mode = platform::PenMode::NotXor;
    f.c.pen.color = kBlue;
    f.c.pen.width = width;
    f.c.MoveTo(0, 3);
    f.c.LineTo(9, 3);
    EXPECT_EQ(f.c.Pixel(1, 3), kBlue) << width;  // on white: the pen colour
    EXPECT_EQ(f.c.Pixel(4, 3), ~(kRed ^ kBlue) & 0xFFFFFFu) << width;
    f.c.MoveTo(0, 3);
    f.c.LineTo(9, 3);
    EXPECT_EQ(f.img, before) << width;
  }
}

TEST(Canvas, RectangleRightAndBottomAreExclusive) {
  Fixture f(7, 6);
  f.c.brush.color = kRed;
  f.c.Rectangle(1, 1, 6, 5);
  EXPECT_EQ(Art(f.c), ".......\n"
                      ".#####.\n"
                      ".#rrr#.\n"
                      ".#rrr#.\n"
                      ".#####.\n"
                      ".......\n");
}

TEST(Canvas, RectangleWithClearBrushAndWithoutPen) {
  Fixture f(6, 5);
  f.c.SetPixel(2, 2, kBlue);
  f.c.brush.style = platform::BrushStyle::Clear;
  f.c.Rectangle(0, 0, 5, 4);
  EXPECT_EQ(Art(f.c), "#####.\n#...#.\n#.b.#.\n#####.\n......\n");

  Fixture g(6, 5);
  g.c.pen.style = platform::PenStyle::Clear;
  g.c.brush.color = kRed;
  g.c.Rectangle(0, 0, 5, 4);  // without a pen one pixel smaller each way
  EXPECT_EQ(Art(g.c), "rrrr..\nrrrr..\nrrrr..\n......\n......\n");
  // One pixel wide, high or neither: nothing left to fill.
  g.c.Rectangle(5, 0, 6, 5);
  g.c.Rectangle(0, 4, 6, 5);
  g.c.Rectangle(5, 4, 5, 4);
  EXPECT_EQ(Art(g.c), "rrrr..\nrrrr..\nrrrr..\n......\n......\n");
}

TEST(Canvas, WidePenRectangleIsCentredOnTheOutline) {
  Fixture f(9, 8);
  f.c.pen.width = 3;
  f.c.brush.color = kRed;
  f.c.Rectangle(1, 1, 8, 7);  // outline x 1..7, y 1..6
  EXPECT_EQ(Art(f.c), "#########\n"
                      "#########\n"
                      "#########\n"
                      "###rrr###\n"
                      "###rrr###\n"
                      "#########\n"
                      "#########\n"
                      "#########\n");
  Fixture g(8, 8);
  g.c.pen.width = 2;
  g.c.brush.style = platform::BrushStyle::Clear;
  g.c.Rectangle(1, 1, 7, 7);  // outline 1..6: pen pixels 1..2 and 6..7
  EXPECT_EQ(Art(g.c), "........\n"
                      ".#######\n"
                      ".#######\n"
                      ".##...##\n"
                      ".##...##\n"
                      ".##...##\n"
                      ".#######\n"
                      ".#######\n");
}

TEST(Canvas, WideLinesHaveFullWidthAndCapsAtBothEnds) {
  // Width 3: three rows along the line, and the cap (a disc of diameter 3,
  // which is a 3 x 3 block) around each end point.
  Fixture f(9, 5);
  f.c.pen.width = 3;
  f.c.MoveTo(2, 2);
  f.c.LineTo(6, 2);
  EXPECT_EQ(Art(f.c), ".........\n"
                      ".#######.\n"
                      ".#######.\n"
                      ".#######.\n"
                      ".........\n");
  // A larger pen has rounded caps: the corners of its square stay free.
  Fixture g(15, 11);
  g.c.pen.width = 7;
  g.c.MoveTo(7, 5);
  g.c.LineTo(7, 5);
  EXPECT_EQ(g.c.Pixel(7, 5), kBlack);
  EXPECT_EQ(g.c.Pixel(4, 5), kBlack);
  EXPECT_EQ(g.c.Pixel(7, 2), kBlack);
  EXPECT_EQ(g.c.Pixel(4, 2), kWhite);
  EXPECT_EQ(g.c.Pixel(10, 8), kWhite);
}

TEST(Canvas, FillRectCoversExclusiveBox) {
  Fixture f(4, 3);
  f.c.brush.color = kBlue;
  f.c.FillRect(1, 0, 3, 2);
  EXPECT_EQ(Art(f.c), ".bb.\n.bb.\n....\n");
}

TEST(Canvas, EllipseStaysInsideItsBox) {
  Fixture f(12, 12);
  f.c.brush.color = kRed;
  f.c.Ellipse(1, 1, 10, 10);
  std::string art = Art(f.c);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if (x < 1 || x > 9 || y < 1 || y > 9) {
        EXPECT_EQ(f.c.Pixel(x, y), kWhite) << x << "," << y << "\n" << art;
      }
  EXPECT_EQ(f.c.Pixel(1, 5), kBlack) << art;  // the left and right extremes
  EXPECT_EQ(f.c.Pixel(9, 5), kBlack) << art;
  EXPECT_EQ(f.c.Pixel(5, 5), kRed) << art;
  EXPECT_EQ(f.c.Pixel(1, 1), kWhite) << art;  // corners stay free
}

TEST(Canvas, PieAndChordGoCounterClockwiseFromStartRay) {
  // From the ray to the right to the ray upwards: the upper right quarter.
  Fixture f(21, 21);
  f.c.pen.color = kBlue;
  f.c.brush.color = kRed;
  f.c.Pie(0, 0, 21, 21, 20, 10, 10, 0);
  std::string art = Art(f.c);
  EXPECT_EQ(f.c.Pixel(15, 5), kRed) << art;
  EXPECT_EQ(f.c.Pixel(5, 5), kWhite) << art;
  EXPECT_EQ(f.c.Pixel(5, 15), kWhite) << art;
  EXPECT_EQ(f.c.Pixel(15, 15), kWhite) << art;

  // The reverse rays give the other three quarters.
  Fixture g(21, 21);
  g.c.brush.color = kRed;
  g.c.Pie(0, 0, 21, 21, 10, 0, 20, 10);
  art = Art(g.c);
  EXPECT_EQ(g.c.Pixel(15, 5), kWhite) << art;
  EXPECT_EQ(g.c.Pixel(5, 5), kRed) << art;
  EXPECT_EQ(g.c.Pixel(15, 15), kRed) << art;

  // A chord over the same quarter leaves the centre free.
  Fixture h(21, 21);
  h.c.brush.color = kRed;
  h.c.Chord(0, 0, 21, 21, 20, 10, 10, 0);
  art = Art(h.c);
  EXPECT_EQ(h.c.Pixel(10, 10), kWhite) << art;
  EXPECT_EQ(h.c.Pixel(16, 4), kRed) << art;
}

TEST(Canvas, ArcWithEqualRaysIsTheWholeEllipse) {
  Fixture f(11, 11);
  f.c.Arc(0, 0, 11, 11, 10, 5, 10, 5);
  std::string art = Art(f.c);
  EXPECT_EQ(f.c.Pixel(0, 5), kBlack) << art;
  EXPECT_EQ(f.c.Pixel(5, 0), kBlack) << art;
  EXPECT_EQ(f.c.Pixel(5, 10), kBlack) << art;
  EXPECT_EQ(f.c.Pixel(5, 5), kWhite) << art;  // an arc is never filled
}

// A circle in the box 0..6: its centre is the centre of pixel (3, 3) and
// its radius 3.5, so a pixel belongs to it when dx^2 + dy^2 <= 12.25 for
// the pixel's offsets from (3, 3). The outline is the inside pixels with an
// outside neighbour above or below, or at the end of their row.
TEST(CanvasOvals, CircleOutlineAndFillFromTheCentreRule) {
  Fixture f(7, 7);
  f.c.brush.color = kRed;
  f.c.Ellipse(0, 0, 7, 7);
  EXPECT_EQ(Art(f.c), "..###..\n"
                      ".#rrr#.\n"
                      "#rrrrr#\n"
                      "#rrrrr#\n"
                      "#rrrrr#\n"
                      ".#rrr#.\n"
                      "..###..\n");
  // Without a pen the filled circle is one pixel smaller each way: the box
  // 0..5, radius 3 about the corner point (3, 3).
  Fixture g(7, 7);
  g.c.pen.style = platform::PenStyle::Clear;
  g.c.brush.color = kRed;
  g.c.Ellipse(0, 0, 7, 7);
  EXPECT_EQ(Art(g.c), ".rrrr..\n"
                      "rrrrrr.\n"
                      "rrrrrr.\n"
                      "rrrrrr.\n"
                      "rrrrrr.\n"
                      ".rrrr..\n"
                      ".......\n");
}

TEST(CanvasOvals, ArcsPiesAndChordsSweepCounterClockwiseAsSeen) {
  // The rays from the centre pixel (3, 3): to (6, 3) is 0 degrees, to
  // (3, 0) is 90 degrees (up on the screen), to (0, 3) 180 degrees.
  struct Case {
    const char* what;
    void (Canvas::*figure)(int, int, int, int, int, int, int, int);
    int x3, y3, x4, y4;
    const char* art;
  } cases[] = {
      // Outline pixels from 0 to 90 degrees: (6,3) 0, (6,2) 18, (5,1) 45,
      // (4,0) 72, (3,0) 90; (6,4) at -18 and (2,0) at 108 are left out.
      {"quarter arc", &Canvas::Arc, 6, 3, 3, 0,
       "...##..\n.....#.\n......#\n......#\n.......\n.......\n.......\n"},
      // The same rays the other way round: the remaining three quarters,
      // both end pixels included.
      {"three-quarter arc", &Canvas::Arc, 3, 0, 6, 3,
       "..##...\n.#.....\n#......\n#.....#\n#.....#\n.#...#.\n..###..\n"},
      // The quarter closed by the radii (3,3)-(6,3) and (3,3)-(3,0); the
      // brush fills the inside pixels between them, (4,1) at 63 degrees,
      // (4,2) at 45 and (5,2) at 27.
      {"quarter pie", &Canvas::Pie, 6, 3, 3, 0,
       "...##..\n...#r#.\n...#rr#\n...####\n.......\n.......\n.......\n"},
      // The upper half closed by its chord along row 3.
      {"half chord", &Canvas::Chord, 6, 3, 0, 3,
       "..###..\n.#rrr#.\n#rrrrr#\n#######\n.......\n.......\n.......\n"},
      // A chord of the quarter: the line (6,3)-(3,0) and the arc leave no
      // pixel inside for the brush.
      {"quarter chord", &Canvas::Chord, 6, 3, 3, 0,
       "...##..\n....##.\n.....##\n......#\n.......\n.......\n.......\n"},
      // The same ray twice: the whole outline.
      {"whole arc", &Canvas::Arc, 6, 3, 6, 3,
       "..###..\n.#...#.\n#.....#\n#.....#\n#.....#\n.#...#.\n..###..\n"},
  };
  for (const Case& k : cases) {
    Fixture f(7, 7);
    f.c.brush.color = kRed;
    (f.c.*k.figure)(0, 0, 7, 7, k.x3, k.y3, k.x4, k.y4);
    EXPECT_EQ(Art(f.c), k.art) << k.what;
  }
}

TEST(CanvasOvals, RadialPointsGiveOnlyDirections) {
  // Points far out on the rays, or inside the box, give the same quarter.
  Fixture near(7, 7), far(7, 7);
  near.c.Arc(0, 0, 7, 7, 6, 3, 3, 0);
  far.c.Arc(0, 0, 7, 7, 1000003, 3, 3, -999997);
  EXPECT_EQ(Art(far.c), Art(near.c));
  Fixture inside(7, 7);
  inside.c.Arc(0, 0, 7, 7, 4, 3, 3, 2);
  EXPECT_EQ(Art(inside.c), Art(near.c));
}

TEST(CanvasOvals, WidePenIsARingCentredOnTheOutline) {
  // Width 3 about the circle of radius 4.5 round the centre of pixel
  // (5, 5): the ring 2.5^2 < dx^2 + dy^2 <= 5.5^2; the brush fills the hole.
  Fixture f(11, 11);
  f.c.pen.width = 3;
  f.c.brush.color = kRed;
  f.c.Ellipse(1, 1, 10, 10);
  EXPECT_EQ(Art(f.c), "...#####...\n"
                      "..#######..\n"
                      ".#########.\n"
                      "####rrr####\n"
                      "###rrrrr###\n"
                      "###rrrrr###\n"
                      "###rrrrr###\n"
                      "####rrr####\n"
                      ".#########.\n"
                      "..#######..\n"
                      "...#####...\n");
  // A wide arc ends in round caps at both end pixels: the cap at (9, 5)
  // reaches one row below the ray to the right.
  Fixture g(11, 11);
  g.c.pen.width = 3;
  g.c.Arc(1, 1, 10, 10, 9, 5, 5, 1);
  EXPECT_EQ(g.c.Pixel(9, 6), kBlack) << Art(g.c);
  EXPECT_EQ(g.c.Pixel(9, 7), kWhite) << Art(g.c);
  EXPECT_EQ(g.c.Pixel(2, 5), kWhite) << Art(g.c);  // the left side is no part of the arc
}

TEST(CanvasOvals, XorPaintsEveryPixelOnce) {
  // Radii, arc and chord share pixels; in xor mode a pixel painted twice
  // would come out white again. Drawing the figure twice restores the picture.
  for (auto figure : {&Canvas::Pie, &Canvas::Chord, &Canvas::Arc}) {
    Fixture f(7, 7), plain(7, 7);
    f.c.pen.mode = platform::PenMode::Xor;
    f.c.pen.color = kWhite;  // white xor white = black
    f.c.brush.style = platform::BrushStyle::Clear;
    plain.c.brush.style = platform::BrushStyle::Clear;
    (f.c.*figure)(0, 0, 7, 7, 6, 3, 3, 0);
    (plain.c.*figure)(0, 0, 7, 7, 6, 3, 3, 0);
    EXPECT_EQ(Art(f.c), Art(plain.c));
    (f.c.*figure)(0, 0, 7, 7, 6, 3, 3, 0);
    EXPECT_EQ(Art(f.c), ".......\n.......\n.......\n.......\n.......\n.......\n.......\n");
  }
}

TEST(CanvasOvals, HugeAndEmptyBoxes) {
  // A circle of radius 5e8 whose top touches row 2: only that row is its
  // outline inside the picture, and only the picture's part is walked.
  const int r = 500000000;
  Fixture f(10, 5);
  f.c.Ellipse(5 - r, 2, 6 + r, 3 + 2 * r);
  EXPECT_EQ(Art(f.c), "..........\n..........\n##########\n..........\n..........\n");
  // An empty box draws nothing; a box one pixel wide is a vertical line.
  Fixture g(5, 5);
  g.c.brush.color = kRed;
  g.c.Ellipse(1, 1, 1, 4);
  g.c.Pie(3, 3, 3, 3, 0, 0, 1, 1);
  EXPECT_EQ(Art(g.c), ".....\n.....\n.....\n.....\n.....\n");
  g.c.Ellipse(2, 0, 3, 5);
  EXPECT_EQ(Art(g.c), "..#..\n..#..\n..#..\n..#..\n..#..\n");
}

TEST(Canvas, FloodFillBorderAndSurface) {
  Fixture f(7, 5);
  f.c.brush.style = platform::BrushStyle::Clear;
  f.c.Rectangle(1, 0, 6, 5);
  f.c.brush.style = platform::BrushStyle::Solid;
  f.c.brush.color = kRed;
  f.c.FloodFill(3, 2, kBlack, platform::FillStyle::Border);
  EXPECT_EQ(Art(f.c), ".#####.\n.#rrr#.\n.#rrr#.\n.#rrr#.\n.#####.\n");
  // Starting on the border colour fills nothing.
  f.c.brush.color = kBlue;
  f.c.FloodFill(1, 2, kBlack, platform::FillStyle::Border);
  EXPECT_EQ(f.c.Pixel(3, 2), kRed);
  // Surface: the connected white pixels outside; the column left of the frame.
  f.c.FloodFill(0, 0, kWhite, platform::FillStyle::Surface);
  EXPECT_EQ(Art(f.c), "b#####.\nb#rrr#.\nb#rrr#.\nb#rrr#.\nb#####.\n");
  // Filling with the colour the area has already must end.
  f.c.brush.color = kRed;
  f.c.FloodFill(3, 2, kBlack, platform::FillStyle::Border);
  EXPECT_EQ(f.c.Pixel(3, 2), kRed);
}

TEST(Canvas, PixelsOutsideReadWhiteAndWritesAreIgnored) {
  Fixture f(2, 2);
  f.img.fill(Qt::black);
  EXPECT_EQ(f.c.Pixel(-1, 0), kWhite);
  EXPECT_EQ(f.c.Pixel(2, 1), kWhite);
  EXPECT_EQ(f.c.Pixel(0, 5), kWhite);
  EXPECT_EQ(f.c.Pixel(1, 1), kBlack);
  f.c.SetPixel(5, 5, kRed);
  f.c.SetPixel(1, 0, kRed);
  EXPECT_EQ(f.c.Pixel(1, 0), kRed);
  EXPECT_EQ(f.c.ScanLine(2), nullptr);
  std::uint8_t* row = f.c.ScanLine(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row[3], 0xFF);  // pixel 1: R, G, B
  EXPECT_EQ(row[4], 0x00);
}

TEST(Canvas, TextOutKeepsTheBackgroundAndMovesThePen) {
  Fixture f(60, 24);
  f.img.fill(Qt::red);
  f.c.brush.color = kWhite;  // a solid brush must not paint behind the letters either
  f.c.font.size = 12;
  f.c.font.color = kBlack;
  f.c.TextOut(2, 1, "Hx");
  int black = 0, other = 0;
  int minY = 100;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 60; ++x) {
      Rgb p = f.c.Pixel(x, y);
      if (p == kBlack) {
        ++black;
        minY = std::min(minY, y);
      } else if (p != kRed) {
        ++other;
      }
    }
  EXPECT_GT(black, 10);
  EXPECT_EQ(other, 0) << Art(f.c);  // no antialiasing, no text background
  EXPECT_GE(minY, 1);              // the text hangs from its top-left corner
  EXPECT_LE(minY, 6);
  EXPECT_EQ(f.c.PenPos(), QPoint(2 + f.c.TextWidth("Hx"), 1));
  EXPECT_GT(f.c.TextWidth("Hx"), f.c.TextWidth("H"));
  EXPECT_GE(f.c.TextHeight("H"), platform::PointsToPixels(12));
}

TEST(Canvas, StretchAndCopyRect) {
  QImage src = platform::NewBitmap(2, 2);
  src.setPixel(0, 0, 0xFF000000);
  src.setPixel(1, 1, 0xFFFF0000);
  Fixture f(5, 4);
  f.c.StretchDraw(QRect(0, 0, 4, 4), src);
  EXPECT_EQ(Art(f.c), "##...\n##...\n..rr.\n..rr.\n");
  Fixture g(3, 2);
  g.c.CopyRect(QRect(1, 0, 1, 1), src, QRect(1, 1, 1, 1));
  g.c.Draw(0, 1, src);
  EXPECT_EQ(Art(g.c), ".r.\n#..\n");
}

TEST(Canvas, FarAwayLinesAreClippedNotWalked) {
  Fixture f(5, 5);
  f.c.MoveTo(-2000000000, 2);
  f.c.LineTo(2000000000, 2);
  EXPECT_EQ(Art(f.c), ".....\n.....\n#####\n.....\n.....\n");
  // The same with a wide pen, which the painter draws.
  Fixture g(5, 5);
  g.c.pen.width = 3;
  g.c.MoveTo(2, -1000000000);
  g.c.LineTo(2, 1000000000);
  EXPECT_EQ(g.c.Pixel(2, 0), kBlack);
  EXPECT_EQ(g.c.Pixel(2, 4), kBlack);
  EXPECT_EQ(g.c.Pixel(0, 2), kWhite);
}

TEST(CanvasFonts, NamesResolveToTheBundledAndFreeFonts) {
  EXPECT_EQ(platform::FontFamilyFor("MS LineDraw"), platform::LineDrawFamily());
  EXPECT_EQ(platform::FontFamilyFor("MS LINEDRAW"), platform::LineDrawFamily());
  EXPECT_EQ(platform::FontFamilyFor("ARIAL"), "Liberation Sans");
  EXPECT_EQ(platform::FontFamilyFor("Courier New"), "Liberation Mono");
  EXPECT_EQ(platform::FontFamilyFor("COURIER"), "Liberation Mono");
  EXPECT_EQ(platform::FontFamilyFor("Verdana"), "Verdana");
  EXPECT_EQ(platform::PointsToPixels(8), 11);
  EXPECT_EQ(platform::PointsToPixels(10), 13);
  EXPECT_EQ(platform::PointsToPixels(12), 16);
}

TEST(CanvasFonts, SymbolMapsLatinLettersToGreek) {
  EXPECT_EQ(platform::TextInFont("Symbol", "abpW"), QString::fromUtf8("αβπΩ"));
  EXPECT_EQ(platform::TextInFont("SYMBOL", "Sq1"), QString::fromUtf8("Σθ1"));
  EXPECT_EQ(platform::TextInFont("Symbol", "\xB0\xB1"), QString::fromUtf8("°±"));
  EXPECT_EQ(platform::TextInFont("Arial", "ab\xFC"), QString::fromUtf8("abü"));
}
