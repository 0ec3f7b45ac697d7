#include "show/effects.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "show/form1.h"
#include "show/pagecommands.h"
#include "show/showstate.h"

namespace {

using showtest::Uniform;

QColor Grey(int v) { return QColor(v, v, v); }
QColor At(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

// A ring of blue around four 10 x 10 blocks (red, green, yellow, magenta):
// the centre quarter of the 40 x 40 picture is the four blocks.
const QColor kRing(0, 0, 255);
const QColor kBlocks[4] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 0, 255)};
QImage Target() {
  QImage img = Uniform(40, 40, kRing);
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 30; ++x) img.setPixelColor(x, y, kBlocks[(y >= 20) * 2 + (x >= 20)]);
  return img;
}

// Every pixel its own colour, so any blob shows.
QImage Gradient(int w, int h) {
  QImage img(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixelColor(x, y, QColor(x % 256, y % 256, (x + y) % 256));
  return img;
}

TEST(EffectRules, CountsPlansAndShapes) {
  struct Count {
    int effect, step, total, count;
  } counts[] = {
      {1, 5, 50, 10}, {1, 5, 4, 0},  {11, 5, 50, 10}, {12, 1, 1, 1},    {1, 0, 50, 0},  {1, 11, 50, 0},
      {13, 5, 50, 0}, {0, 5, 50, 0}, {1, 10, 2550, 255}, {1, 10, 2560, 0}, {1, 5, -50, 0}, {10, 3, 8, 2},
  };
  for (const Count& c : counts)
    EXPECT_EQ(show::ColorEffectCount(c.effect, c.step, c.total), c.count)
        << c.effect << " " << c.step << " " << c.total;

  struct Plan {
    bool region;
    int percent, steps;
    double factor, increment;
    int planSteps;
    bool back;
  } plans[] = {
      {false, 200, 10, 2.0, 0.1, 10, false}, {false, -200, 10, 2.0, 0.1, 10, true},
      {false, 50, 0, 0.5, -0.5, 1, false},   {false, 100, -3, 1.0, 0.0, 1, false},
      {true, -150, 0, 1.5, 0.005, 100, true}, {true, 150, 1001, 1.5, 0.005, 100, false},
      {true, 150, 1000, 1.5, 0.0005, 1000, false}, {true, 50, 1, 0.5, -0.5, 1, false},
  };
  for (const Plan& p : plans) {
    const show::ZoomPlan z = p.region ? show::PlanRegionZoom(p.percent, p.steps) : show::PlanZoom(p.percent, p.steps);
    EXPECT_DOUBLE_EQ(z.factor, p.factor) << p.percent;
    EXPECT_DOUBLE_EQ(z.increment, p.increment) << p.percent;
    EXPECT_EQ(z.steps, p.planSteps) << p.percent;
    EXPECT_EQ(z.back, p.back) << p.percent;
  }
  EXPECT_EQ(show::RegionRepeats(0), 2);
  EXPECT_EQ(show::RegionRepeats(11), 2);
  EXPECT_EQ(show::RegionRepeats(1), 1);
  EXPECT_EQ(show::RegionRepeats(10), 10);

  struct Frame {
    int w, h;
    double scale;
    int fw, fh, dx, dy;
  } frames[] = {
      {1200, 900, 2.0, 2400, 1800, 600, 450}, {1200, 900, 0.5, 600, 450, -300, -225},
      {5, 5, 1.1, 6, 6, 0, 0},                 // 5.5 rounds to the even 6
      {15, 15, 1.1, 16, 16, 0, 0},             // 16.5 to 16
      {20, 21, 0.95, 19, 20, 0, 0},            // -1 div 2 is 0
      {1200, 900, 1e9, 1000000000, 1000000000, 499999400, 499999550},  // held inside an int
  };
  for (const Frame& f : frames) {
    const show::ZoomFrame z = show::ZoomFrameFor(f.w, f.h, f.scale);
    EXPECT_EQ(z.width, f.fw) << f.w << " " << f.scale;
    EXPECT_EQ(z.height, f.fh) << f.w << " " << f.scale;
    EXPECT_EQ(z.dx, f.dx) << f.w << " " << f.scale;
    EXPECT_EQ(z.dy, f.dy) << f.w << " " << f.scale;
  }

  struct Blob {
    int width, half, halfHeight, samples;
  } blobs[] = {{200, 10, 7, 2}, {1920, 96, 64, 24}, {80, 4, 3, 1}, {79, 3, 2, 1}, {10, 0, 0, 1}, {0, 0, 0, 1}};
  for (const Blob& b : blobs) {
    const show::BlobShape s = show::BlobShapeFor(b.width);
    EXPECT_EQ(s.halfWidth, b.half) << b.width;
    EXPECT_EQ(s.halfHeight, b.halfHeight) << b.width;
    EXPECT_EQ(s.samples, b.samples) << b.width;
  }
  EXPECT_EQ(show::BlobCount(5, false), 500);
  EXPECT_EQ(show::BlobCount(10, false), 10);
  EXPECT_EQ(show::BlobCount(1000, false), 1000);
  EXPECT_EQ(show::BlobCount(1001, false), 500);
  EXPECT_EQ(show::BlobCount(200, true), 100);
  EXPECT_EQ(show::BlobCount(5, true), 250);
}

TEST(EffectRules, BlobSamplesCountWhiteOutsideAndFillOnePixelShort) {
  platform::SetRandomSeed(platform::kStartSeed);
  QImage img = Uniform(60, 40, Qt::black);
  // At the corner about 72 % of the samples fall outside the picture.
  show::PaintBlob(img, 0, 0, {10, 7, 2000});
  const int v = At(img, 0, 0).red();
  EXPECT_GT(v, 160);
  EXPECT_LT(v, 210);
  EXPECT_EQ(At(img, 8, 5), Grey(v));
  EXPECT_EQ(At(img, 9, 0), QColor(Qt::black));  // the rectangle without a pen ends a pixel early
  EXPECT_EQ(At(img, 0, 6), QColor(Qt::black));
  // Inside a uniform picture the blob has the picture's colour.
  QImage grey = Uniform(60, 40, Grey(90));
  show::PaintBlob(grey, 30, 20, {10, 7, 2});
  EXPECT_EQ(grey, Uniform(60, 40, Grey(90)));
}

class EffectTest : public showtest::PictureCommandFixture {};

TEST_F(EffectTest, ColourEffectsOnUniformPictures) {
  struct Case {
    const char* text;
    QColor in, out;
  } cases[] = {
      {"Bild,img,1,5,50,0", Grey(100), Grey(150)},  // 10 passes of +5
      {"Bild, IMG ,1,5,50,0", Grey(100), Grey(150)},
      {"Bild,img,2,5,50,0", Grey(100), Grey(50)},
      {"Bild,img,1,10,2550,0", Grey(100), Grey(255)},  // 255 passes, clamped
      {"Bild,img,3,5,5,0", Grey(158), Grey(159)},      // the single-precision contrast factor
      {"Bild,img,3,5,10,0", Grey(158), Grey(161)},     // each pass on the result of the last
      {"Bild,img,4,5,10,0", Grey(200), Grey(193)},
      {"Bild,img,5,10,30,0", Grey(100), QColor(130, 70, 70)},
      {"Bild,img,6,10,30,0", Grey(100), QColor(70, 130, 130)},
      {"Bild,img,7,10,30,0", Grey(100), QColor(70, 130, 70)},
      {"Bild,img,8,10,30,0", Grey(100), QColor(130, 70, 130)},
      {"Bild,img,9,10,30,0", Grey(100), QColor(70, 70, 130)},
      {"Bild,img,10,10,30,0", Grey(100), QColor(130, 130, 70)},
      {"Bild,img,11,3,3,0", QColor(10, 20, 30), QColor(245, 235, 225)},
      {"Bild,img,11,10,2550,500", QColor(10, 20, 30), QColor(245, 235, 225)},  // once, whatever the count
      {"Bild,img,12,1,1,0", QColor(255, 0, 0), Grey(76)},
      {"Bild,img,12,1,1,0", QColor(0, 255, 0), Grey(150)},
      // Nothing happens:
      {"Bild,img,1,5,4,0", Grey(100), Grey(100)},     // count 0
      {"Bild,img,1,0,50,0", Grey(100), Grey(100)},    // step 0
      {"Bild,img,1,11,50,0", Grey(100), Grey(100)},   // step 11
      {"Bild,img,13,5,50,0", Grey(100), Grey(100)},
      {"Bild,img,1,10,2560,0", Grey(100), Grey(100)},  // count 256
      {"Bild,img,1,5,50", Grey(100), Grey(100)},       // an argument short
      {"Bild,img,1,5,50,x", Grey(100), Grey(100)},
      {"Bild,img,1,5,,0", Grey(100), Grey(100)},
  };
  for (const Case& c : cases) {
    Picture(Uniform(4, 3, c.in));
    Run(c.text);
    EXPECT_EQ(At(Shown(), 0, 0), c.out) << c.text;
    EXPECT_EQ(At(Shown(), 3, 2), c.out) << c.text;
  }
}

TEST_F(EffectTest, ColourPassesWaitTheCommandDelayThenTheirDelayEach) {
  Picture(Uniform(4, 3, Grey(100)));
  std::vector<std::uint64_t> times;
  std::vector<int> values;
  std::vector<bool> hourglass;
  recorder_->onFrame = [&](int) {
    times.push_back(clock_);
    values.push_back(At(Shown(), 1, 1).red());
  };
  onSleep = [&](int) { hourglass.push_back(QApplication::overrideCursor() != nullptr); };
  Run("Bild,img,1,5,50,100");
  ASSERT_EQ(times.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    // A wait ends once more than its milliseconds have passed.
    EXPECT_EQ(times[static_cast<std::size_t>(i)], 1001u + 101u * static_cast<unsigned>(i)) << i;
    EXPECT_EQ(values[static_cast<std::size_t>(i)], 105 + 5 * i) << i;
  }
  EXPECT_FALSE(hourglass.empty());
  for (bool busy : hourglass) EXPECT_TRUE(busy);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Invert runs once, without its delay.
  clock_ = 0;
  Picture(Uniform(4, 3, Grey(100)));
  Run("Bild,img,11,5,50,100");
  EXPECT_EQ(clock_, 1001u);
  EXPECT_EQ(Frames(), 1u);

  // Escape takes the waits away; the passes all run.
  clock_ = 0;
  Picture(Uniform(4, 3, Grey(100)));
  recorder_->onFrame = [](int frame) {
    if (frame == 1) platform::FeedKeyDown(platform::LatchKey::Escape);
  };
  Run("Bild,img,1,5,50,100");
  EXPECT_EQ(At(Shown(), 0, 0), Grey(150));
  EXPECT_EQ(clock_, 1001u);
}

TEST_F(EffectTest, ZoomInShowsTheCentreQuarterInElevenFrames) {
  Picture(Target());
  Run("Bild,zoom,200,10");
  ASSERT_EQ(Frames(), 11u);
  EXPECT_EQ(recorder_->frames[0], Target());  // frame 0 at 100 %
  const QImage& last = Shown();
  EXPECT_EQ(last.size(), QSize(40, 40));
  EXPECT_EQ(At(last, 5, 5), kBlocks[0]);
  EXPECT_EQ(At(last, 34, 5), kBlocks[1]);
  EXPECT_EQ(At(last, 5, 34), kBlocks[2]);
  EXPECT_EQ(At(last, 34, 34), kBlocks[3]);
  // Halfway (frame 5, 150 %) the ring still shows at the edge.
  EXPECT_EQ(At(recorder_->frames[5], 0, 0), kRing);
  // Each frame waits a tenth of the zoom time.
  EXPECT_EQ(clock_, 1001u + 11u * 2u);
  // Copy and scratch pictures are let go.
  EXPECT_TRUE(form_->Image3->picture.isNull());
  EXPECT_TRUE(form_->Image4->picture.isNull());
}

TEST_F(EffectTest, NegativePercentZoomsBackAndEndsOnTheOriginal) {
  Picture(Target());
  Run("Bild,zoom,-200,10");
  ASSERT_EQ(Frames(), 22u);
  EXPECT_EQ(At(recorder_->frames[10], 5, 5), kBlocks[0]);
  EXPECT_EQ(At(recorder_->frames[11], 5, 5), kBlocks[0]);
  EXPECT_EQ(Shown(), Target());
}

TEST_F(EffectTest, ZoomOutShrinksOverWhite) {
  Picture(Target());
  Run("Bild,zoom,50,10");
  ASSERT_EQ(Frames(), 11u);
  const QImage& last = Shown();
  EXPECT_EQ(At(last, 2, 2), QColor(Qt::white));
  EXPECT_EQ(At(last, 37, 37), QColor(Qt::white));
  EXPECT_EQ(At(last, 11, 11), kRing);       // the half-size picture from 10 to 29
  EXPECT_EQ(At(last, 17, 17), kBlocks[0]);
  EXPECT_EQ(At(last, 22, 22), kBlocks[3]);
}

TEST_F(EffectTest, ZoomOfAFittedPictureKeepsItsShownSize) {
  Picture(Target());
  platform::ImageBox* box = form_->Image1;
  box->autoSize = false;
  box->stretch = true;
  box->resize(20, 20);
  show::showState.FitPicture = true;
  Run("Bild,zoom,100,1");
  EXPECT_EQ(Shown().size(), QSize(20, 20));
  EXPECT_EQ(box->size(), QSize(20, 20));
  EXPECT_EQ(At(Shown(), 10, 2), kRing);
  EXPECT_EQ(At(Shown(), 7, 7), kBlocks[0]);
}

TEST_F(EffectTest, EscapeEndsTheZoomWayBackIncluded) {
  // Held down after the third frame.
  Picture(Target());
  recorder_->onFrame = [](int frame) {
    if (frame == 3) platform::FeedKeyDown(platform::LatchKey::Escape);
  };
  Run("Bild,zoom,-200,10");
  EXPECT_EQ(Frames(), 3u);
  platform::ResetKeys();

  // Tapped while a frame waits: the press is not lost in the wait.
  Picture(Target());
  TapEscapeAfterFrame(4);
  Run("Bild,zoom,200,10");
  EXPECT_EQ(Frames(), 5u);
  // The picture stays at the frame where it stopped (140 %).
  EXPECT_EQ(Shown(), recorder_->frames[4]);
}

TEST_F(EffectTest, RegionZoomRepeatsInsideItsRectangleOnly) {
  QImage page = Uniform(60, 40, QColor(20, 40, 60));
  QImage target = Target();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) page.setPixelColor(10 + x, 10 + y, target.pixelColor(10 + x, 10 + y));
  // Steps 0 and repeats 0: 100 steps, 2 repetitions, each in and back out;
  // the back phase ends one step above 100 % (20 * 1.005 rounds to 20).
  Picture(page);
  Run("Bild,izoom,-150,0,10,10,30,30,0");
  EXPECT_EQ(Frames(), 2u * (101u + 100u));
  EXPECT_EQ(Shown(), page);
  EXPECT_EQ(clock_, 1001u + 402u * 11u);  // each frame waits the zoom time

  Picture(page);
  Run("Bild,izoom,200,10,10,10,30,30,3");
  EXPECT_EQ(Frames(), 33u);
  const QImage& last = Shown();
  EXPECT_EQ(At(last, 12, 12), kBlocks[0]);
  EXPECT_EQ(At(last, 27, 27), kBlocks[3]);
  for (const QPoint p : {QPoint(9, 9), QPoint(30, 30), QPoint(45, 20), QPoint(20, 5)})
    EXPECT_EQ(At(last, p.x(), p.y()), QColor(20, 40, 60)) << p.x() << "," << p.y();

  // Below 100 % what the shrunken copy leaves is not cleared.
  Picture(page);
  Run("Bild,izoom,50,10,10,10,30,30,1");
  EXPECT_EQ(At(Shown(), 29, 29), At(page, 29, 29));
  EXPECT_EQ(At(Shown(), 30, 30), At(page, 30, 30));
}

TEST_F(EffectTest, RegionZoomOfAnEmptyInvertedOrOutsideRectangle) {
  const QImage page = Gradient(60, 40);
  for (const char* text : {"Bild,izoom,200,10,10,10,10,30,1", "Bild,izoom,200,10,30,10,10,30,1",
                           "Bild,izoom,200,10,10,30,30,10,1", "Bild,izoom,200,10,70,50,90,80,1"}) {
    Picture(page);
    Run(text);
    EXPECT_EQ(Frames(), 0u) << text;
    EXPECT_EQ(Shown(), page) << text;
  }
  // Reaching past the picture: the part inside it zooms.
  Picture(page);
  Run("Bild,izoom,200,4,50,30,100,100,1");
  EXPECT_EQ(Frames(), 5u);
  EXPECT_NE(At(Shown(), 59, 39), At(page, 59, 39));
  EXPECT_EQ(At(Shown(), 49, 39), At(page, 49, 39));
}

TEST_F(EffectTest, EscapeEndsTheRegionZoomAfterItsRepetition) {
  Picture(Gradient(60, 40));
  TapEscapeAfterFrame(5);
  Run("Bild,izoom,-150,10,10,10,30,30,5");
  EXPECT_EQ(Frames(), 21u);
}

TEST_F(EffectTest, BlobCounts) {
  Picture(Gradient(200, 100));
  Run("Bild,blob,5");
  EXPECT_EQ(Frames(), 501u);

  // A fitted picture: half the count, and the blobs cover all of it.
  Picture(Gradient(400, 300));
  platform::ImageBox* box = form_->Image1;
  box->autoSize = false;
  box->stretch = true;
  box->resize(200, 150);
  show::showState.FitPicture = true;
  Run("Bild,blob,200");
  EXPECT_EQ(Frames(), 101u);
  const QImage before = Gradient(400, 300);
  int changedOutsideShownArea = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if ((x >= 200 || y >= 150) && Shown().pixel(x, y) != before.pixel(x, y)) ++changedOutsideShownArea;
  EXPECT_GT(changedOutsideShownArea, 1000);
  show::showState.FitPicture = false;

  // Narrower than 80 pixels: one sample per blob.
  Picture(Gradient(40, 30));
  Run("Bild,blob,10");
  EXPECT_EQ(Frames(), 11u);
  Picture(Gradient(10, 30));
  Run("Bild,blob,10");
  EXPECT_EQ(Frames(), 11u);
  EXPECT_EQ(Shown(), Gradient(10, 30));  // blobs of no size

  // Escape ends them after the current blob.
  Picture(Gradient(200, 100));
  recorder_->onFrame = [](int frame) {
    if (frame == 7) platform::FeedKeyDown(platform::LatchKey::Escape);
  };
  Run("Bild,blob,100");
  EXPECT_EQ(Frames(), 7u);
}

}  // namespace
