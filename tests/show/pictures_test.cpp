/*
 * Checks the picture code from plain arithmetic up to the live window. Size, placement and
 * contrast functions are compared with tables of worked values, and pixel functions with either
 * hand-computed colours or a slow reference calculation written out in the test. The window tests
 * then drive the form's image boxes and label handlers and read back picture, size, position and
 * dialogs. Those tests share the global pictureState and showState with the code under test, so a
 * flag such as EnlargeSmall or TransitionsOn has to be set before the call it influences.
 */
#include "show/pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "environment/tempfolder.h"
#include "platform/dialogs.h"
#include "platform/jpeg.h"
#include "platform/system.h"
#include "platform/widgets.h"
#include "show/form1.h"
#include "show/showstate.h"
#include "show/state.h"
#include "support/temp_dir.h"
#include "show_fixture.h"

namespace {

using show::Size;

// The constructor leaves the pixels uninitialised, so the fill is needed before anything reads
// them. RGB888 has no alpha channel, which lets colours read back compare equal to opaque
// QColor(r, g, b) values.
QImage Filled(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_RGB888);
  img.fill(c);
  return img;
}

QColor At(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

// For 2000x1500 in 1000x740 the factors are 0.5 across and 0.4933 down. The smaller one gives
// 986.67x740, and 20 pixels off each side leaves 967x720. The reported scale does not include
// those 20 pixels, so it cannot be recovered by dividing shown by natural size.
TEST(PictureSizes, FittingToTheWindow) {
  struct Case {
    Size natural, area;
    double scale;
    Size shown;
  } cases[] = {
      // 20 pixels less than the scaled size; the scale is the unreduced factor.
      {{2000, 1500}, {1000, 740}, 740.0 / 1500, {967, 720}},
      {{4000, 3000}, {1920, 1080}, 0.36, {1420, 1060}},
      // The smaller factor wins: a tall picture is limited by the height.
      {{1000, 3000}, {1920, 1080}, 0.36, {340, 1060}},
      {{5000, 1000}, {1920, 1080}, 0.384, {1900, 364}},
      // The same factor both ways takes sy (sx < sy is false).
      {{2000, 1000}, {1000, 500}, 0.5, {980, 480}},
  };
  for (const Case& c : cases) {
    show::FitResult r = show::ComputeFit(c.natural, c.area);
    EXPECT_DOUBLE_EQ(r.scale, c.scale) << c.natural.width << "x" << c.natural.height;
    EXPECT_EQ(r.shown, c.shown) << c.natural.width << "x" << c.natural.height;
  }
}

// The flag matters for pictures smaller than the format: 400x300 keeps its size without it and
// grows with it. Larger pictures shrink even though their rows pass false. Enlarging 640x360 into
// 800x600 uses 800/640 = 1.25, so the height becomes 450.
TEST(PictureSizes, LetterboxTable) {
  struct Case {
    Size picture, format;
    bool enlarge;
    Size drawn;
  } cases[] = {
      {{400, 300}, {1200, 900}, false, {400, 300}},   // small: natural size
      {{400, 300}, {800, 600}, true, {800, 600}},     // small, enlarged to the format
      {{640, 360}, {800, 600}, true, {800, 450}},     // wider aspect: limited by the width
      {{300, 400}, {800, 600}, true, {450, 600}},     // taller aspect: limited by the height
      {{1200, 900}, {1200, 900}, false, {1200, 900}}, // exactly the format
      {{1000, 2000}, {1200, 900}, false, {450, 900}}, // only higher
      {{2000, 500}, {1200, 900}, false, {1200, 300}}, // only wider
      {{4000, 3000}, {1200, 900}, false, {1200, 900}},
      {{3000, 1000}, {1200, 900}, false, {1200, 400}}, // larger both, wide
      {{1500, 3000}, {1200, 900}, false, {450, 900}},  // larger both, tall
      {{1201, 900}, {1200, 900}, false, {1200, 899}},  // one pixel wider (899.25)
  };
  for (const Case& c : cases)
    EXPECT_EQ(show::LetterboxSize(c.picture, c.format, c.enlarge), c.drawn)
        << c.picture.width << "x" << c.picture.height << " in " << c.format.width << "x" << c.format.height;

  // The rectangle is left, top, width, height, centred exactly: (600 - 450) / 2 = 75 here, and
  // (1200 - 400) / 2 = 400 with (900 - 300) / 2 = 300 below. There is no two-pixel shift as in
  // ComputePlacement.
  EXPECT_EQ(show::LetterboxRect({640, 360}, {800, 600}, true), (show::Rect{0, 75, 800, 450}));
  EXPECT_EQ(show::LetterboxRect({400, 300}, {1200, 900}, false), (show::Rect{400, 300, 400, 300}));
}

// Where there is room, the offset is half the spare space, rounded down, less 2: (1000 - 967) / 2
// gives 16, so left is 14, and (740 - 720) / 2 = 10 gives top 8. Without spare room the offset is
// 0 rather than negative. An unfitted picture that merely equals the window in one direction
// already gets bars.
TEST(PictureSizes, PlacementAndScrollBars) {
  struct Case {
    Size window, image;
    bool fit;
    int left, top;
    bool bars;
  } cases[] = {
      {{1000, 740}, {967, 720}, true, 14, 8, false},
      {{1000, 740}, {2000, 1500}, false, 0, 0, true},  // natural and too large
      {{1000, 740}, {1000, 500}, false, 0, 118, true}, // as wide as the window: dx = 0
      {{1000, 740}, {400, 300}, false, 298, 218, false},
      {{1000, 740}, {2000, 1500}, true, 0, 0, false},  // fitted pictures never scroll
  };
  for (const Case& c : cases) {
    show::Placement p = show::ComputePlacement(c.window, c.image, c.fit);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, c.top);
    EXPECT_EQ(p.scrollBars, c.bars) << c.image.width;
  }
}

TEST(PictureSizes, ResizeAndShrink) {
  EXPECT_EQ(show::ResizedSize({200, 100}, -0.5), (Size{100, 80}));  // 80 is not above t
  EXPECT_EQ(show::ResizedSize({100, 90}, -1.0), (Size{100, 100}));  // between t and w: square
  EXPECT_EQ(show::ResizedSize({100, 300}, -1.0), (Size{100, 115}));  // capped at 115
  // A positive factor multiplies both sides: 1000 * 1.3 = 1300 and 750 * 1.3 = 975. The next two
  // cases pin down the rounding of exact halves, which goes to the even number and not simply
  // upwards.
  EXPECT_EQ(show::ResizedSize({1000, 750}, 1.3), (Size{1300, 975}));
  EXPECT_EQ(show::ResizedSize({5, 5}, 1.1), (Size{6, 6}));          // 5.5 -> 6 (even)
  EXPECT_EQ(show::ResizedSize({15, 15}, 1.1), (Size{16, 16}));      // 16.5 -> 16 (even)

  // The longer side is brought to the limit and the other follows: 360 / 800 = 0.45, and 600 *
  // 0.45 = 270. A picture already within both limits is returned at its own size, never enlarged.
  EXPECT_EQ(show::ShrunkSize({800, 600}, 360, 360), (Size{360, 270}));
  EXPECT_EQ(show::ShrunkSize({600, 800}, 360, 360), (Size{270, 360}));
  EXPECT_EQ(show::ShrunkSize({300, 200}, 360, 360), (Size{300, 200}));
}

// Each entry is the distance from 128 times 1 + contrast / 100, added back to 128 and limited to
// 0..255. With contrast 5, input 100 gives 128 - 29.4 = 98.6, so 99, while input 1 gives -5.35 and
// is held at 0. At -100 the factor is 0 and every input lands on 128.
TEST(PicturePixels, ContrastTable) {
  struct Case {
    int contrast, in, out;
  } cases[] = {
      {5, 128, 128}, {5, 0, 0}, {5, 255, 255}, {5, 100, 99}, {5, 200, 204}, {5, 1, 0},
      {-5, 0, 6},    {-5, 255, 249}, {-5, 128, 128}, {-5, 64, 67},
      // f = 1.5: exact halves go to the even neighbour.
      {50, 129, 130}, {50, 127, 126}, {50, 131, 132}, {50, 133, 136},
      {-100, 0, 128}, {-100, 255, 128},
      // 30 * 1.05 is 31.5 but 30 times the single-precision 1.05 is just
      // below it: 159, where a double factor gives 160.
      {5, 158, 159}, {5, 98, 97},
  };
  for (const Case& c : cases)
    EXPECT_EQ(show::ContrastTable(c.contrast)[c.in], c.out) << c.contrast << " " << c.in;
}

TEST(PicturePixels, AdjustOrderAndClamping) {
  QImage img(4, 1, QImage::Format_RGB888);
  img.setPixelColor(0, 0, QColor(250, 3, 128));
  img.setPixelColor(1, 0, QColor(255, 0, 0));
  img.setPixelColor(2, 0, QColor(0, 255, 0));
  img.setPixelColor(3, 0, QColor(10, 20, 30));

  QImage b = img;
  // The first pixel reaches 255 exactly, so nothing is cut off and the step back restores it. The
  // second pixel's red is already 255 and stays there, then drops to 250. Its green and blue go
  // from 0 to 5 and back to 0.
  show::AdjustImagePixels(b, false, false, 0, 5, 5, 5);
  EXPECT_EQ(At(b, 0, 0), QColor(255, 8, 133));
  show::AdjustImagePixels(b, false, false, 0, -5, -5, -5);
  EXPECT_EQ(At(b, 0, 0), QColor(250, 3, 128));
  EXPECT_EQ(At(b, 1, 0), QColor(250, 0, 0));  // clamped at 255 and 0: not restored

  QImage g = img;
  show::AdjustImagePixels(g, false, true, 0, 0, 0, 0);
  // The division drops the fraction: 77 * 255 / 256 is 76.7 and becomes 76. For green, 151 * 255 /
  // 256 is 150.4 and becomes 150.
  EXPECT_EQ(At(g, 1, 0), QColor(76, 76, 76));    // 77 * 255 div 256
  EXPECT_EQ(At(g, 2, 0), QColor(150, 150, 150));

  // Deltas, then grey, then invert, then contrast.
  QImage all = img;
  show::AdjustImagePixels(all, true, true, 5, 0, 0, 0);
  const int grey = (77 * 10 + 151 * 20 + 28 * 30) / 256;  // 18
  const int inverted = 255 - grey;                          // 237
  // Input 237 lies 109 above the middle, so contrast 5 gives 128 + 114.45 = 242.45, which is
  // stored as 242.
  const int expected = show::ContrastTable(5)[inverted];
  EXPECT_EQ(At(all, 3, 0), QColor(expected, expected, expected));
}

// The pass works by tables; every pixel must come out as the steps one
// after the other give it: deltas clamped, grey, invert, contrast.
TEST(PicturePixels, AdjustMatchesTheStepsOneAfterTheOther) {
  // A row of 256 pixels takes each channel through all 256 values, because the green and blue
  // multipliers 7 and 3 are odd and so repeat nothing modulo 256. A wrong entry in any channel's
  // table therefore shows up. The y term shifts green against the others, which varies the
  // mixtures that grey sees.
  QImage img(256, 4, QImage::Format_RGB888);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 256; ++x) img.setPixelColor(x, y, QColor(x, (x * 7 + y * 60) % 256, 255 - (x * 3) % 256));
  struct Case {
    bool invert, grey;
    int contrast, dr, dg, db;
  } cases[] = {
      {false, false, 0, 5, 5, 5},    {false, false, 0, -5, -5, -5}, {false, false, 0, 20, -20, -20},
      {false, false, 0, -7, 7, -7},  {true, false, 0, 0, 0, 0},     {false, true, 0, 0, 0, 0},
      {false, false, 5, 0, 0, 0},    {false, false, -5, 0, 0, 0},   {true, true, 5, 0, 0, 0},
      {false, true, 0, 30, -10, 90}, {true, false, -20, 9, 0, -9},  {true, true, 50, -60, 40, 10},
  };
  for (const Case& c : cases) {
    QImage got = img;
    show::AdjustImagePixels(got, c.invert, c.grey, c.contrast, c.dr, c.dg, c.db);
    const auto table = show::ContrastTable(c.contrast);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QColor p = At(img, x, y);
        // Clamping has to come before the grey sum: red 240 with a delta of 30 must enter it as
        // 255, not 270. The weights 77, 151 and 28 add up to 256, so grey stays within 0..255 and
        // is a valid index into the contrast table.
        int r = std::clamp(p.red() + c.dr, 0, 255), g = std::clamp(p.green() + c.dg, 0, 255),
            b = std::clamp(p.blue() + c.db, 0, 255);
        if (c.grey) r = g = b = (77 * r + 151 * g + 28 * b) / 256;
        if (c.invert) r = 255 - r, g = 255 - g, b = 255 - b;
        if (c.contrast != 0) r = table[r], g = table[g], b = table[b];
        ASSERT_EQ(At(got, x, y), QColor(r, g, b))
            << x << "," << y << " invert " << c.invert << " grey " << c.grey << " contrast " << c.contrast
            << " deltas " << c.dr << " " << c.dg << " " << c.db;
      }
  }
}

TEST(PicturePixels, ShrinkingAveragesAreas) {
  // 2x2 blocks of four colours shrink to one pixel each.
  QImage img(4, 4, QImage::Format_RGB888);
  const QColor colours[4] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(10, 20, 30)};
  // The index is the block's row times two plus its column, so pixel (2, 1) belongs to block 1 and
  // is green. Each output pixel must equal its block's colour exactly, with nothing mixed in from
  // neighbours.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) img.setPixelColor(x, y, colours[(y / 2) * 2 + x / 2]);
  QImage s = show::ScalePicture(img, 2, 2);
  ASSERT_EQ(s.format(), QImage::Format_RGB888);
  EXPECT_EQ(At(s, 0, 0), colours[0]);
  EXPECT_EQ(At(s, 1, 0), colours[1]);
  EXPECT_EQ(At(s, 0, 1), colours[2]);
  EXPECT_EQ(At(s, 1, 1), colours[3]);
  // Odd ratios keep a flat colour flat (the weights add up exactly).
  QImage flat = show::ScalePicture(Filled(97, 61, QColor(201, 17, 99)), 13, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) ASSERT_EQ(At(flat, x, y), QColor(201, 17, 99));
  // Half black, half white shrinks to mid grey.
  QImage half = Filled(10, 1, Qt::black);
  for (int x = 5; x < 10; ++x) half.setPixelColor(x, 0, Qt::white);
  // Five black and five white pixels average 127.5, so either rounding is accepted.
  EXPECT_NEAR(At(show::ScalePicture(half, 1, 1), 0, 0).red(), 128, 1);
  EXPECT_EQ(show::ScalePicture(Filled(3, 3, Qt::red), 6, 6).size(), QSize(6, 6));
}

// Against an exact area average in floating point, for uneven ratios and
// the picture's right and bottom edges.
TEST(PicturePixels, ShrinkingMatchesTheExactAreaAverage) {
  QImage src(103, 67, QImage::Format_RGB888);
  // The fixed seed makes the noise the same on every run. The unsigned arithmetic wraps by
  // definition, and the high bits are used because the low bits of such a generator repeat after
  // short periods.
  std::uint32_t seed = 7;
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width() * 3; ++x) {
      seed = seed * 1103515245u + 12345u;
      // Rows are fetched one at a time because QImage pads each to a multiple of four bytes: 103
      // pixels take 309 bytes but occupy 312.
      src.scanLine(y)[x] = static_cast<uchar>(seed >> 23);
    }
  // The targets cover uneven ratios in both directions, nearly unchanged sides (66 of 67 rows, 102
  // of 103 columns) and the whole picture collapsing into one pixel.
  for (QSize to : {QSize(29, 17), QSize(50, 66), QSize(1, 1), QSize(102, 3)}) {
    QImage s = show::ScalePicture(src, to.width(), to.height());
    ASSERT_EQ(s.size(), to);
    const double rx = 103.0 / to.width(), ry = 67.0 / to.height();
    int worst = 0;
    for (int oy = 0; oy < to.height(); ++oy)
      for (int ox = 0; ox < to.width(); ++ox)
        for (int c = 0; c < 3; ++c) {
          double sum = 0;
          for (int y = 0; y < 67; ++y) {
            // The weight is the overlap of source row y, spanning y to y + 1, with the output
            // row's span of ry source rows. For 50 columns rx is 2.06, so output column 0 takes
            // columns 0 and 1 whole and 0.06 of column 2. Rows or columns without overlap give a
            // negative difference, which is raised to 0.
            const double wy = std::max(0.0, std::min(y + 1.0, (oy + 1) * ry) - std::max<double>(y, oy * ry));
            if (wy <= 0) continue;
            for (int x = 0; x < 103; ++x) {
              const double wx = std::max(0.0, std::min(x + 1.0, (ox + 1) * rx) - std::max<double>(x, ox * rx));
              sum += wx * wy * src.constScanLine(y)[3 * x + c];
            }
          }
          // The overlap weights of one output pixel add up to rx * ry, so this division turns the
          // sum into an average.
          const double expected = sum / (rx * ry);
          worst = std::max(worst, static_cast<int>(std::abs(expected - s.constScanLine(oy)[3 * ox + c]) + 0.5));
        }
    EXPECT_LE(worst, 2) << to.width() << "x" << to.height();
  }
}

// Opens the window at 1000x740 before each test, the same area as in the size and placement
// tables, so results such as 967x720 at (14, 8) can be checked against them.
class PictureWindowTest : public showtest::ShowWindowFixture {
 protected:
  void SetUp() override { OpenPictureWindow(1000, 740); }
};

TEST_F(PictureWindowTest, FittedPictureIsScaledOnceAndKept) {
  platform::ImageBox* img = form_->Image2;
  img->autoSize = true;
  img->SetPicture(Filled(2000, 1500, QColor(0, 0, 200)));
  show::FitAndCenter(img, true);
  EXPECT_EQ(img->size(), QSize(967, 720));
  EXPECT_DOUBLE_EQ(show::pictureState.PictureScale, 740.0 / 1500);
  EXPECT_TRUE(img->stretch);
  EXPECT_EQ(img->picture.size(), QSize(2000, 1500));  // the picture itself stays whole
  ASSERT_EQ(img->view.size(), QSize(967, 720));
  EXPECT_EQ(img->pos(), QPoint(14, 8));
  // A QImage's cache key changes when its pixels are modified or another image is assigned. An
  // unchanged key after two repaints shows that painting did not scale the picture again.
  const qint64 key = img->view.cacheKey();
  img->grab();  // a repaint draws the kept view
  img->grab();
  EXPECT_EQ(img->view.cacheKey(), key);

  show::FitToWindow(img, false);
  EXPECT_EQ(img->size(), QSize(2000, 1500));
  EXPECT_FALSE(img->stretch);
  EXPECT_TRUE(img->view.isNull());
  EXPECT_DOUBLE_EQ(show::pictureState.PictureScale, 1.0);

  // With transitions the format is the area.
  show::showState.TransitionsOn = true;
  // The scale 0.6 turns 2000x1500 into 1200x900, and the usual 20 pixels off each side leave
  // 1180x880. The window's 740 rows no longer limit the result.
  show::FitToWindow(img, true);
  EXPECT_DOUBLE_EQ(show::pictureState.PictureScale, 0.6);
  EXPECT_EQ(img->size(), QSize(1180, 880));
}

TEST_F(PictureWindowTest, NaturalSizeTooLargeShowsScrollBarsAtTheMiddle) {
  form_->ScrollBox1->show();  // as during a show
  // isVisible() holds only when all parents are shown too, so the bar checks need both the scroll
  // box and the form on screen. Processing events lets the layout and the scroll ranges settle
  // first.
  form_->show();
  QApplication::processEvents();
  platform::ImageBox* img = form_->Image1;
  img->autoSize = true;
  img->SetPicture(Filled(2000, 1500, Qt::green));
  show::FitAndCenter(img, false);
  QApplication::processEvents();
  QScrollArea* box = form_->ScrollBox1;
  EXPECT_TRUE(box->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(box->verticalScrollBar()->isVisible());
  // The scroll range is the picture less the viewport, which is itself narrower than the box once
  // the bars take their space. It is therefore measured after the bars appear, and half of it puts
  // the picture's middle in view.
  const int hr = 2000 - box->viewport()->width();
  EXPECT_EQ(box->horizontalScrollBar()->value(), hr / 2);
  EXPECT_EQ(box->verticalScrollBar()->value(), (1500 - box->viewport()->height()) / 2);

  show::FitAndCenter(img, true);
  QApplication::processEvents();
  EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_FALSE(box->horizontalScrollBar()->isVisible());

  // A page that fits after an oversized one shows no bars.
  show::FitAndCenter(img, false);
  show::PrepareCanvas(img, 0, 400, 300);
  QApplication::processEvents();
  EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(box->verticalScrollBar()->isVisible());
}

TEST_F(PictureWindowTest, LetterboxingAndCanvas) {
  form_->Image3->autoSize = true;
  form_->Image3->SetPicture(Filled(640, 360, Qt::red));
  show::pictureState.EnlargeSmall = true;
  // The picture is read from Image3 and the letterboxed result replaces the one in Image2.
  // Enlarged to 800x450 and centred, it covers rows 75 to 524, so the checks sit on both sides of
  // each edge.
  show::FitIntoFormat(form_->Image3, form_->Image2, 800, 600);
  const QImage& t = form_->Image2->picture;
  ASSERT_EQ(t.size(), QSize(800, 600));
  EXPECT_EQ(t.format(), QImage::Format_RGB888);
  EXPECT_EQ(form_->Image2->size(), QSize(800, 600));
  EXPECT_EQ(At(t, 400, 74), QColor(Qt::black));
  EXPECT_EQ(At(t, 400, 75), QColor(Qt::red));
  EXPECT_EQ(At(t, 0, 300), QColor(Qt::red));
  EXPECT_EQ(At(t, 799, 524), QColor(Qt::red));
  EXPECT_EQ(At(t, 400, 525), QColor(Qt::black));

  show::pictureState.EnlargeSmall = false;
  form_->Image3->SetPicture(Filled(400, 300, Qt::red));
  show::FitIntoFormat(form_->Image3, form_->Image2, 1200, 900);
  // Unenlarged, the picture covers columns 400 to 799 and rows 300 to 599, so the two red probes
  // are its opposite corners and the black ones lie just outside.
  EXPECT_EQ(At(form_->Image2->picture, 399, 450), QColor(Qt::black));
  EXPECT_EQ(At(form_->Image2->picture, 400, 300), QColor(Qt::red));
  EXPECT_EQ(At(form_->Image2->picture, 799, 599), QColor(Qt::red));
  EXPECT_EQ(At(form_->Image2->picture, 800, 600), QColor(Qt::black));

  show::PrepareCanvas(form_->Image2, 0x404040, 1000, 750);
  EXPECT_EQ(form_->Image2->picture.size(), QSize(1000, 750));
  EXPECT_EQ(At(form_->Image2->picture, 999, 749), QColor(64, 64, 64));
  EXPECT_EQ(form_->Image2->pos(), QPoint(140, 137));
  EXPECT_TRUE(form_->Image2->autoSize);
  EXPECT_FALSE(form_->Image2->stretch);
}

TEST_F(PictureWindowTest, BrightnessPanelCompoundsAndExitKeepsChanges) {
  form_->Image1->SetPicture(Filled(10, 10, QColor(100, 100, 100)));
  show::TogglePicturePanel(*form_);
  EXPECT_TRUE(form_->Panel2->isVisibleTo(form_.get()));
  EXPECT_EQ(form_->Label14->text(), "0");
  // Each click changes the picture already in Image1 by 5 rather than recomputing it from an
  // untouched copy: 100, 105, 110. The label counts steps, not pixel units.
  form_->Label15Click();
  form_->Label15Click();
  EXPECT_EQ(show::pictureState.Brightness, 2);
  EXPECT_EQ(form_->Label14->text(), "2");
  EXPECT_EQ(At(form_->Image1->picture, 3, 3), QColor(110, 110, 110));
  form_->Label16Click();
  EXPECT_EQ(form_->Label14->text(), "1");
  EXPECT_EQ(At(form_->Image1->picture, 3, 3), QColor(105, 105, 105));
  form_->Label19Click();
  EXPECT_EQ(form_->Label18->text(), "1");
  // The contrast step works on the brightened 105: 128 - 23 * 1.05 = 103.85, stored as 104.
  const int c = show::ContrastTable(5)[105];
  EXPECT_EQ(At(form_->Image1->picture, 3, 3), QColor(c, c, c));
  form_->Label22Click();
  EXPECT_FALSE(form_->Panel2->isVisibleTo(form_.get()));
  EXPECT_EQ(form_->Label14->text(), "0");
  EXPECT_EQ(At(form_->Image1->picture, 3, 3), QColor(c, c, c));
  // Opening again resets the counters.
  show::pictureState.Brightness = 7;
  show::TogglePicturePanel(*form_);
  EXPECT_EQ(show::pictureState.Brightness, 0);
}

TEST_F(PictureWindowTest, SavingAsksThenWritesAtQuality90) {
  ASSERT_TRUE(platform::SaveJpegFile(Filled(40, 30, Qt::white), show_.Join("Bild1.JPG"), 90));
  const std::string original = show_.Read("Bild1.JPG");
  show::showState.ShowActive = true;
  // The name differs from the file on disk in upper and lower case only, so saving has to find the
  // existing entry instead of creating a second one.
  show::showState.PagePicture = "bild1.jpg";
  form_->Image1->SetPicture(Filled(40, 30, QColor(0, 0, 255)));

  dialogs_.answers = {"no"};
  form_->Label21Click();
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].kind, "question");
  EXPECT_EQ(dialogs_.shown[0].text, "\"bild1.jpg\"  wirklich speichern ?     ");
  EXPECT_EQ(show_.Read("Bild1.JPG"), original);

  dialogs_.answers = {"yes"};
  form_->Label21Click();
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0], " \"bild1.jpg\" gespeichert ...");
  // Written over the file as it is named in the folder, not beside it.
  EXPECT_FALSE(show_.Exists("bild1.jpg"));
  QImage back = platform::DecodeJpegFile(show_.Join("Bild1.JPG"));
  ASSERT_EQ(back.size(), QSize(40, 30));
  // JPEG is lossy, so the blue is checked against a lower bound instead of exactly 255.
  EXPECT_GE(At(back, 20, 15).blue(), 245);
  EXPECT_EQ(show::pictureState.PageJpeg.compressionQuality, 90);

  // A save that fails says so and leaves the file as it was.
  const std::string saved = show_.Read("Bild1.JPG");
  // A null image has nothing to encode, which forces the save to fail after the question has been
  // answered with yes.
  form_->Image1->SetPicture(QImage());
  dialogs_.answers = {"yes"};
  form_->Label21Click();
  EXPECT_EQ(dialogs_.Messages().back(), "\"bild1.jpg\" konnte nicht gespeichert werden !");
  EXPECT_EQ(show_.Read("Bild1.JPG"), saved);

  // Without a show nothing is asked.
  show::showState.ShowActive = false;
  // The list of shown dialogs keeps growing through the test, so the check compares counts from
  // before and after the click.
  const size_t before = dialogs_.shown.size();
  form_->Label21Click();
  EXPECT_EQ(dialogs_.shown.size(), before);
}

}  // namespace
